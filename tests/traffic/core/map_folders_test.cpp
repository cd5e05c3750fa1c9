// The map-folder list of the radar windows and its marks.
#include "traffic/core/map_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Works on a real temporary folder, made new for each test and removed with its contents
// afterwards, so the listing can be checked against exact names.
class MapFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder("mapfolders");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { fs::remove_all(root_); }
  void folder(const std::string& name) { fs::create_directory(root_ / name); }
  void file(const std::string& name) { std::ofstream(root_ / name) << "x"; }

  fs::path root_;
};

TEST_F(MapFolders, ListsMapFoldersSortedWithoutRegardToCase) {
  // Created out of order and in mixed case. A plain byte comparison would put "Bravo" before
  // "alpha".
  for (const char* name : {"zulu", "Waypoints", "alpha", "Outlines", "Bravo", "charlie"}) folder(name);
  // The program's own folders, in any case, hidden folders and files are left out.
  for (const char* name : {"Nomap", "SKARNEL-LOGS", "userdata", "bmpflags", "skarnel-img",
                           "skarnel-scripts", "skarnel-routes", "skarnel-bst", "skarnel-mosaic",
                           "skarnel-config", ".git"})
    folder(name);
  file("readme.txt");
  // Has a name that would pass as a map folder, so it is left out for being a file.
  file("maps");
  EXPECT_EQ(ListMapFolders(root_, "*.*"),
            (std::vector<std::string>{"alpha", "Bravo", "charlie", "Outlines", "Waypoints", "zulu"}));
  // The pattern ignores case, and a missing root gives an empty list instead of an error.
  EXPECT_EQ(ListMapFolders(root_, "w*"), (std::vector<std::string>{"Waypoints"}));
  EXPECT_TRUE(ListMapFolders(root_ / "missing", "*.*").empty());
}

TEST_F(MapFolders, MarksDefaultToWaypointsAndOutlinesAndRoundTrip) {
  const std::vector<std::string> folders = {"Europe", "Waypoints", "OUTLINES", "Asia"};
  const IniFile empty;
  EXPECT_EQ(ReadMapFolderMarks(empty, folders), (std::vector<bool>{false, true, true, false}));

  IniFile settings;
  WriteMapFolderMarks(settings, folders, {true, false, true, false});
  // The unchecked mark is written out as "0". If it were left out, the default for Waypoints would
  // turn it on again at the next read.
  EXPECT_EQ(settings.readString("mapfolders", "Waypoints"), "0");
  EXPECT_EQ(ReadMapFolderMarks(settings, folders), (std::vector<bool>{true, false, true, false}));
}

}  // namespace
