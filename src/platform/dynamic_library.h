#pragma once
// Run-time loading of shared libraries (dlopen / dlsym) with the rules the
// programs expect: the program folder is searched first, then the system's
// library search path. Windows library names used by the programs map to
// their Linux files through a small table (LinuxLibraryName).
//
// The object owns the handle and closes it when it dies; release() keeps a
// library loaded for the rest of the process instead.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// "metar.dll" -> "libmetar.so", "kovrin.dll" -> "libkovrin.so",
// "rtlsdr.dll" -> "librtlsdr.so.0", "libusb-1.0.dll" -> "libusb-1.0.so.0"
// (names match without regard to ASCII case); any other name is returned
// unchanged.
std::string LinuxLibraryName(std::string_view windowsName);

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Loads `name` (mapped by LinuxLibraryName) from `programFolder` when that
  // folder holds a file of that name that loads, else through the system
  // search path.
  // A name holding "/" is taken as a path and loaded as it is. Check
  // loaded(); error() says why a load failed.
  static DynamicLibrary Load(std::string_view name, const std::filesystem::path& programFolder);
  // The same with several folders, tried in order before the search path
  // (empty entries are skipped).
  static DynamicLibrary LoadFromFolders(std::string_view name,
                                        const std::vector<std::filesystem::path>& folders);

  bool loaded() const { return handle_ != nullptr; }
  explicit operator bool() const { return loaded(); }
  const std::string& error() const { return error_; }
  // The file that was loaded, as the dynamic loader names it.
  std::filesystem::path loadedPath() const;

  // Address of an exported symbol; nullptr when it or the library is missing.
  void* symbol(const char* name) const;
  template <class Function>
  Function function(const char* name) const {
    return reinterpret_cast<Function>(symbol(name));
  }

  // Closes the library now (also done by the destructor).
  void close();
  // Gives up ownership: the library stays loaded until the process ends.
  void release() { handle_ = nullptr; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};
