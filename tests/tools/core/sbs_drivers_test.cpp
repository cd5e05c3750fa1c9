// The data-source drivers against stand-ins of the receiver interface
// library. The drivers keep a bound library loaded for the program's life,
// and a later load by plain name would find it again by its soname, so each
// case unloads the stand-in it installed before the next one runs.
#include "tools/core/sbs_drivers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

class SbsDriversTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("sbs-drivers"); }
  void TearDown() override {
    Unload(folder_ / "libkovrin.so");
    fs::remove_all(folder_);
  }

  // Copies a stand-in (complete, incomplete, unresolved) into the program folder.
  fs::path install(const char* variant) {
    const fs::path target = folder_ / "libkovrin.so";
    fs::copy_file(fs::path(KOVRIN_STUB_DIR) / variant / "libkovrin.so", target);
    return target;
  }

  // Drops the references the drivers kept (each look-up adds one of its own).
  static void Unload(const fs::path& file) {
    for (int reference = 0; reference < 8; ++reference) {
      void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
      if (!handle) return;
      ::dlclose(handle);
      ::dlclose(handle);
    }
    ADD_FAILURE() << file << " stays loaded";
  }

  static bool StillLoaded(const fs::path& file) {
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
  }

  static std::vector<std::string> Marked(const SbsDrivers& drivers) {
    return drivers.MarkUnavailable({"Receiver library", "Network", "Network 30003"});
  }

  fs::path folder_;
};

}  // namespace

TEST_F(SbsDriversTest, WithoutTheLibraryTheFirstSourceIsMarked) {
  SbsDrivers drivers;
  drivers.Load(folder_);
  EXPECT_FALSE(drivers.available(0));
  EXPECT_EQ(drivers.record(1).word, 111u);
  EXPECT_EQ(drivers.record(2).word, 222u);
  EXPECT_EQ(drivers.record(3).word, 444u);
  EXPECT_EQ(Marked(drivers),
            (std::vector<std::string>{"Receiver library (n/a)", "Network", "Network 30003"}));
}

TEST_F(SbsDriversTest, CompleteLibraryIsBoundAndStaysLoaded) {
  const fs::path file = install("complete");
  SbsDrivers drivers;
  drivers.Load(folder_);
  ASSERT_TRUE(drivers.available(0));
  const auto& routines = drivers.record(0).routines;
  for (const SbsEntryPoint& entry : kReceiverEntryPoints)
    EXPECT_NE(routines[static_cast<std::size_t>(entry.slot)], nullptr) << entry.name;
  EXPECT_EQ(routines[7], nullptr) << "the spare slot";
  EXPECT_TRUE(StillLoaded(file));
  EXPECT_EQ(Marked(drivers)[0], "Receiver library");
}

TEST_F(SbsDriversTest, MissingEntryPointCountsAsNoLibraryAndClosesIt) {
  const fs::path file = install("incomplete");
  SbsDrivers drivers;
  drivers.Load(folder_);
  EXPECT_FALSE(drivers.available(0));
  EXPECT_EQ(drivers.record(0).routines[0], nullptr);
  EXPECT_FALSE(StillLoaded(file));
  EXPECT_EQ(Marked(drivers)[0], "Receiver library (n/a)");
}

TEST_F(SbsDriversTest, UnresolvedSymbolKeepsTheLibraryFromLoading) {
  // Resolved at load, as Windows resolves imports: a lazy load would count
  // this library as present.
  install("unresolved");
  SbsDrivers drivers;
  drivers.Load(folder_);
  EXPECT_FALSE(drivers.available(0));
}

TEST(ApplySbsPosition, CombosGiveThePosition) {
  struct Row {
    ReceiverPositionTexts texts;
    std::optional<double> lat, lon;
    const char *latText, *lonText;
  } rows[] = {
      {{"N", "53", "59", "E", "009", "38"}, 53.59, 9.38, "53.59", "9.38"},
      {{"S", "53", "59", "W", "009", "38"}, -53.59, -9.38, "-53.59", "-9.38"},
      {{"S", "00", "50", "W", "179", "99"}, -0.5, -179.99, "-0.5", "-179.99"},
      // A stored index the list lacks leaves its combo empty: nothing applied.
      {{"N", "", "59", "E", "009", "38"}, std::nullopt, std::nullopt, "", ""},
      {{"N", "53", "59", "E", "009", "x"}, std::nullopt, std::nullopt, "", ""},
  };
  for (const Row& row : rows) {
    const auto position = SbsDrivers::ApplySbsPosition(row.texts);
    const std::string name = row.texts.lat0 + row.texts.lat1 + "." + row.texts.lat2 + " " +
                             row.texts.long0 + row.texts.long1 + "." + row.texts.long2;
    ASSERT_EQ(position.has_value(), row.lat.has_value()) << name;
    if (!position) continue;
    EXPECT_DOUBLE_EQ(position->lat, *row.lat) << name;
    EXPECT_DOUBLE_EQ(position->lon, *row.lon) << name;
    EXPECT_EQ(position->latText, row.latText) << name;
    EXPECT_EQ(position->lonText, row.lonText) << name;
  }
  EXPECT_EQ(SbsDrivers::NotifySbsPosition(1), 1);
}
