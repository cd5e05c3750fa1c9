/*
 * Turns a Windows library name into its Linux file name, tries that file in the given folders,
 * then hands the bare name to the dynamic loader's own search. Loader errors are gathered along
 * the way and kept only when every attempt fails. The open handle belongs to one object at a time,
 * which closes it, and symbol lookups go through it.
 */
#include "platform/dynamic_library.h"

#include <array>
#include <dlfcn.h>
#include <link.h>
#include <system_error>
#include <utility>

#include "platform/cp1252.h"

namespace fs = std::filesystem;

namespace {

struct LibraryName {
  std::string_view windows;
  std::string_view onLinux;
};

constexpr std::array<LibraryName, 4> kLibraryNames{{
    {"metar.dll", "libmetar.so"},
    {"kovrin.dll", "libkovrin.so"},
    {"rtlsdr.dll", "librtlsdr.so.0"},
    {"libusb-1.0.dll", "libusb-1.0.so.0"},
}};

// dlerror() hands out the latest error and clears it, so this is called straight after a failing
// dlopen and once per failure.
std::string LastDlError() {
  const char* text = ::dlerror();
  return text ? text : "unknown loader error";
}

}  // namespace

std::string LinuxLibraryName(std::string_view windowsName) {
  for (const LibraryName& entry : kLibraryNames)
    if (AsciiEqualsNoCase(entry.windows, windowsName)) return std::string(entry.onLinux);
  return std::string(windowsName);
}

DynamicLibrary::~DynamicLibrary() { close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  // Without this check a self-move would close the library it is meant to keep.
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

DynamicLibrary DynamicLibrary::Load(std::string_view name, const fs::path& programFolder) {
  return LoadFromFolders(name, {programFolder});
}

DynamicLibrary DynamicLibrary::LoadFromFolders(std::string_view name,
                                               const std::vector<fs::path>& folders) {
  DynamicLibrary library;
  const std::string file = LinuxLibraryName(name);
  if (file.empty()) {
    library.error_ = "no library name";
    return library;
  }
  std::string folderErrors;  // kept when the search path fails too
  if (file.find('/') == std::string::npos) {
    for (const fs::path& folder : folders) {
      if (folder.empty()) continue;
      const fs::path local = folder / file;
      std::error_code ec;
      // A folder without the file adds nothing to the error text; the error_code form reports a
      // file system fault without throwing.
      if (!fs::is_regular_file(local, ec)) continue;
      library.handle_ = ::dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library.handle_) return library;
      folderErrors += (folderErrors.empty() ? "" : "; ") + LastDlError();
    }
  }
  // Without a slash the loader searches its own path for the name; with one it opens that path
  // directly.
  library.handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle_) {
    const std::string searchError = LastDlError();
    library.error_ = folderErrors.empty() ? searchError : folderErrors + "; " + searchError;
  }
  return library;
}

fs::path DynamicLibrary::loadedPath() const {
  if (!handle_) return {};
  link_map* map = nullptr;
  if (::dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return fs::path(map->l_name);
}

void* DynamicLibrary::symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return ::dlsym(handle_, name);
}

void DynamicLibrary::close() {
  if (handle_) ::dlclose(handle_);
  // Clearing the handle lets close() run again, as the destructor does, without a second dlclose.
  handle_ = nullptr;
}
