// The grid and map display lists as compiled through a recording canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/map_lists.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, canvas, display lists and name table, and runs the real loader
// on map files written there. Tests first write files, then load, and only then read the lists.
class MapFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder("radar_maps");
    // A fatal failure here keeps the test body from running without a folder to write to.
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    // Binary mode keeps the line ends as given on every platform. The stream is a temporary and
    // closes at the end of the statement, so the file is complete before a load reads it.
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  // With firstTime the lists are created; without it the ones from the earlier load are filled
  // again. Status and error texts are only added to, so after two loads they hold the messages of
  // both.
  void load(const std::vector<std::string>& folders, bool firstTime = true) {
    MapLoadHooks hooks;
    hooks.status = [this](const std::string& s) { status_.push_back(s); };
    hooks.memoryError = [this](const std::string& s) { errors_.push_back(s); };
    LoadMapFolders(canvas_, lists_, firstTime, root_, folders, names_, hooks);
  }

  // Categories count from 1 and are used as the index directly. The list is not checked for null,
  // so a load must come first.
  const CanvasRecord& waypoints(int k) { return *canvas_.list(lists_.waypoints[std::size_t(k)]); }
  const CanvasRecord& outlines(int k) { return *canvas_.list(lists_.outlines[std::size_t(k)]); }

  fs::path root_;
  RecordingCanvas canvas_;
  MapDisplayLists lists_;
  WaypointNameTable names_;
  std::vector<std::string> status_, errors_;
};

TEST_F(MapFolderTest, CompilesOneListPerCategoryAndLayer) {
  write("Waypoints/a.wpt", "WPT01,Sample,3,x,53.6304,9.9882,\nNOCOMMA,,3,x,53.6,9.9\n");
  write("Outlines/a.out", "$TYPE=5\n50.0+8.0, 50.5+8.5, 51.0+9.0, -1\n$type=05\n1+1\n2+2\n-1\n");
  load({"Waypoints", "Outlines"});
  // Thirty categories with a waypoint and an outline list each make 60, and empty categories get a
  // list too.
  EXPECT_EQ(canvas_.listsCompiled(), 60);
  for (int k = 1; k <= kMapCategories; ++k) {
    SCOPED_TRACE(k);
    // The second waypoint line has no comma after its longitude, so category 3 shows one ring and
    // not two.
    EXPECT_EQ(waypoints(k).glyphs.size(), k == 3 ? 1u : 0u);
    // "$TYPE=5" and "$type=05" name the same category, so both strips end up in list 5.
    EXPECT_EQ(outlines(k).primitives.size(), k == 5 ? 2u : 0u);
  }
  EXPECT_EQ(status_.front(), "Loading waypoints (1)... Waypoints\\");
  EXPECT_EQ(status_.back(), "Loading outlines (30)... Outlines\\");
  // Each of the 60 lists goes through both folders, with one message for each folder: 60 * 2 =
  // 120.
  EXPECT_EQ(status_.size(), 120u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(MapFolderTest, WaypointIsARingWithItsNameAndSecondText) {
  write("Waypoints/a.wpt", "WPT01,Sample,3,x,53.6304,9.9882,\n");
  load({"Waypoints"});
  const CanvasRecord& list = waypoints(3);
  const Vec3f p = GeoToGlobe(53.6304f, 9.9882f, 0);
  ASSERT_EQ(list.glyphs.size(), 1u);
  EXPECT_EQ(list.glyphs[0].glyph, kGlyphSmallRing);
  EXPECT_EQ(list.glyphs[0].anchor, p);
  EXPECT_EQ(list.glyphs[0].dx, -4);
  // The ring starts 4 left of the point and then moves the pen 10 right, so the name begins at -4
  // + 10 = 6.
  EXPECT_EQ(list.glyphs[0].xmove, 10);
  EXPECT_EQ(list.glyphs[0].ymove, 6);
  ASSERT_EQ(list.texts.size(), 2u);
  EXPECT_EQ(list.texts[0].text, "WPT01");
  EXPECT_EQ(list.texts[0].dx, 6);  // after the ring: 6 right of and 2 above the point
  EXPECT_EQ(list.texts[0].dy, 2);
  EXPECT_EQ(list.texts[1].text, "Sample");
  // The second text is placed from the point again and not after the name, so its start does not
  // depend on the name's length; it sits 10 pixels lower.
  EXPECT_EQ(list.texts[1].anchor, p);
  EXPECT_EQ(list.texts[1].dx, 6);
  EXPECT_EQ(list.texts[1].dy, -8);
  ASSERT_EQ(names_.count, 1);
  EXPECT_EQ(names_.entries[0].name, "WPT01");
}

// Category is the outer loop and folder the inner one, so X from B comes before FIRST from A, and
// the category 2 name comes last although it is the first line of its file.
TEST_F(MapFolderTest, NameTableKeepsFiveCharactersInLoadOrder) {
  write("B/b.wpt", "ABCDEFG,,2,,1,2,\nX,,1,,1,2,\n");
  write("A/a.wpt", "FIRST,,1,,1,2,\n");
  load({"B", "A"});
  ASSERT_EQ(names_.count, 3);
  // Category by category, folder by folder.
  EXPECT_EQ(names_.entries[0].name, "X");
  EXPECT_EQ(names_.entries[1].name, "FIRST");
  EXPECT_EQ(names_.entries[2].name, "ABCDE");
  // Only the table cuts the name to five characters; the drawn text keeps it whole.
  EXPECT_EQ(waypoints(2).texts[0].text, "ABCDEFG");
  load({"A"}, false);
  EXPECT_EQ(names_.count, 1) << "every load starts the table anew";
  // The second load compiles all 60 lists again even though it reads a single folder.
  EXPECT_EQ(canvas_.listsCompiled(), 120);
}

TEST_F(MapFolderTest, LaterLoadsReuseTheListsAndUncheckedFoldersAreNotRead) {
  write("A/a.out", "$TYPE=1\n1+1, 2+2, -1\n");
  write("B/b.out", "$TYPE=1\n3+3, 4+4, -1\n");
  load({"A"});
  // A copy of the list numbers, since the second load works on the same object.
  const auto first = lists_;
  load({"B"}, false);
  EXPECT_EQ(lists_.outlines, first.outlines);
  EXPECT_EQ(lists_.waypoints, first.waypoints);
  ASSERT_EQ(outlines(1).primitives.size(), 1u);
  // The numbers are the same but the content is new: the strip from A would start at (1, 1), the
  // one from B starts at (3, 3).
  EXPECT_EQ(outlines(1).primitives[0].vertices[0], GeoToGlobe(3, 3, 0));
}

TEST_F(MapFolderTest, OutOfMemoryIsToldPerCategoryAndLoadingGoesOn) {
  write("A/a.wpt", "A,,1,,1,2,\n");
  canvas_.setOutOfMemory(true);
  load({"A"});
  // One message for each of the 60 lists, so the first failure stops neither the remaining
  // categories nor the outlines.
  ASSERT_EQ(errors_.size(), 60u);
  EXPECT_EQ(errors_.front(), "Memory error on waypoint display list");
  EXPECT_EQ(errors_.back(), "Memory error on outlines display list");
}

// The count starts at 32766. A fills that entry and raises the count to 32767, where it stays: B
// goes into the last entry and C overwrites it. A full table therefore loses its newest names but
// never writes past its end.
TEST(WaypointNameTable, StopsCountingAtTheLastEntry) {
  WaypointNameTable t;
  t.count = WaypointNameTable::kSize - 2;
  t.add("A", 1, 1);
  t.add("B", 2, 2);
  t.add("C", 3, 3);
  EXPECT_EQ(t.count, 32767);
  EXPECT_EQ(t.entries[32766].name, "A");
  EXPECT_EQ(t.entries[32767].name, "C");
}

// The first 19 strips hold the longitude and run the latitude from -180 to 180, so each is a full
// circle; the other 19 hold the latitude and run the longitude. One point for each degree with
// both ends included makes 361. The height of -0.1 sets the grid lower than the map points, which
// use 0.
TEST(BuildGridList, MeridianCirclesAndParallels) {
  RecordingCanvas canvas;
  const std::uint32_t list = BuildGridList(canvas);
  const CanvasRecord* grid = canvas.list(list);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->primitives.size(), 38u);
  for (const auto& strip : grid->primitives) {
    EXPECT_EQ(strip.kind, Primitive::LineStrip);
    EXPECT_EQ(strip.vertices.size(), 361u);
  }
  EXPECT_EQ(grid->primitives[0].vertices[0], GeoToGlobe(-180, -90, -0.1f));
  EXPECT_EQ(grid->primitives[18].vertices[360], GeoToGlobe(180, 90, -0.1f));
  EXPECT_EQ(grid->primitives[19].vertices[0], GeoToGlobe(-90, -180, -0.1f));
  EXPECT_TRUE(canvas.frame().primitives.empty()) << "compiling draws nothing";
}

}  // namespace
