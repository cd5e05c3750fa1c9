/*
 * Loads real shared libraries through DynamicLibrary and checks which file was chosen, what a
 * failure reports and how ownership moves. A Windows name is first mapped to a Linux one, then
 * looked for in the given folders and last on the system's search path. Copies of the maths
 * library stand in for the program's own libraries.
 */
#include "platform/dynamic_library.h"

#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "folder_fixture.h"

namespace fs = std::filesystem;

namespace {

// The file of the maths library this test already uses: a real shared
// library to copy into a fake program folder.
fs::path MathLibraryFile() {
  // The lookup goes from a symbol already loaded to its address, and from there to the file
  // holding it. An empty path means one of these steps failed, so callers check for it before
  // copying.
  void* address = ::dlsym(RTLD_DEFAULT, "cos");
  Dl_info info{};
  if (!address || !::dladdr(address, &info) || !info.dli_fname) return {};
  return fs::canonical(info.dli_fname);
}

using DynamicLibraryTest = FolderFixture;

}  // namespace

TEST(LinuxLibraryName, MapsTheKnownWindowsNames) {
  // Known names match in either letter case, and an unknown one passes unchanged. The later tests
  // rely on that to load libm.so.6 under its own name.
  struct Row {
    const char* windows;
    const char* onLinux;
  } rows[] = {
      {"metar.dll", "libmetar.so"},
      {"METAR.DLL", "libmetar.so"},
      {"rtlsdr.dll", "librtlsdr.so.0"},
      {"libusb-1.0.dll", "libusb-1.0.so.0"},
      {"kovrin.dll", "libkovrin.so"},
      {"other.dll", "other.dll"},
      {"libm.so.6", "libm.so.6"},
  };
  for (const Row& row : rows) EXPECT_EQ(LinuxLibraryName(row.windows), row.onLinux) << row.windows;
}

TEST_F(DynamicLibraryTest, ProgramFolderComesFirst) {
  const fs::path math = MathLibraryFile();
  ASSERT_FALSE(math.empty());
  fs::copy_file(math, folder_ / "libmetar.so");
  DynamicLibrary library = DynamicLibrary::Load("metar.dll", folder_);
  ASSERT_TRUE(library) << library.error();
  EXPECT_EQ(fs::canonical(library.loadedPath()), fs::canonical(folder_ / "libmetar.so"));
  using Cosine = double (*)(double);
  auto cosine = library.function<Cosine>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.symbol("no_such_symbol_here"), nullptr);
}

// A program folder moved away from the executable (TORVASK_HOME) still
// finds the library beside the executable, before the search path.
TEST_F(DynamicLibraryTest, FoldersAreTriedInOrder) {
  const fs::path math = MathLibraryFile();
  ASSERT_FALSE(math.empty());
  const fs::path empty = folder_ / "home", beside = folder_ / "bin";
  fs::create_directories(empty);
  fs::create_directories(beside);
  fs::copy_file(math, beside / "libmetar.so");
  // The only copy lies in the third folder: neither a folder without the library nor an empty path
  // may end the search early.
  DynamicLibrary library = DynamicLibrary::LoadFromFolders("metar.dll", {empty, {}, beside});
  ASSERT_TRUE(library) << library.error();
  EXPECT_EQ(fs::canonical(library.loadedPath()), fs::canonical(beside / "libmetar.so"));
}

TEST_F(DynamicLibraryTest, SearchPathWhenTheFolderLacksIt) {
  DynamicLibrary library = DynamicLibrary::Load("libm.so.6", folder_);
  ASSERT_TRUE(library) << library.error();
  EXPECT_NE(library.symbol("sin"), nullptr);
}

TEST_F(DynamicLibraryTest, BrokenLocalFileFallsBackToTheSearchPath) {
  { std::ofstream(folder_ / "libm.so.6") << "not a library"; }
  DynamicLibrary library = DynamicLibrary::Load("libm.so.6", folder_);
  ASSERT_TRUE(library) << library.error();
  // The failed attempt on the local file must leave no error text behind once the search path
  // succeeds.
  EXPECT_TRUE(library.error().empty());
}

TEST_F(DynamicLibraryTest, MissingLibraryReportsWhy) {
  DynamicLibrary library = DynamicLibrary::Load("kovrin.dll", folder_);
  EXPECT_FALSE(library);
  EXPECT_FALSE(library.error().empty());
  EXPECT_EQ(library.symbol("init_sbs"), nullptr);
  EXPECT_TRUE(library.loadedPath().empty());
}

TEST_F(DynamicLibraryTest, OwnershipMovesAndCloses) {
  DynamicLibrary a = DynamicLibrary::Load("libm.so.6", {});
  ASSERT_TRUE(a);
  DynamicLibrary b = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  b.close();
  EXPECT_FALSE(b);
  // With glibc, dlsym takes a null handle as a request to search everything already loaded and
  // could find sin there, so a closed library must answer null by itself.
  EXPECT_EQ(b.symbol("sin"), nullptr);
}
