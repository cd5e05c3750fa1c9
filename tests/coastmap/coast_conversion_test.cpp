// The converter from the packaged coastline data set to outline files: the
// cut to an area, the bins' coordinates, the outline text as the display's
// own reader takes it, and the whole conversion of a small data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "binned_fixture.h"
#include "coastmap/binned_file.h"
#include "coastmap/binned_lines.h"
#include "coastmap/coast_conversion.h"
#include "coastmap/geo_lines.h"
#include "coastmap/outline_text.h"
#include "fixtures/temp_folder.h"
#include "radar/frame/map_files.h"

using namespace coastmap;
namespace fs = std::filesystem;

namespace {

// Used as a tolerance as well: rounding to a step is off by half of one at most (0.00008) and four
// decimals in the text add 0.00005, together less than one step (0.00015).
constexpr double kStored = 10.0 / 65535;  // a relative step of a 10-degree bin

::testing::AssertionResult SameLines(const std::vector<GeoLine>& got, const std::vector<GeoLine>& want,
                                     double tolerance) {
  // Sizes are compared before points, so indexing want with got's indices stays in range.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " lines, want " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].size() != want[i].size())
      return ::testing::AssertionFailure() << "line " << i << ": " << got[i].size() << " points, want "
                                           << want[i].size();
    for (std::size_t k = 0; k < got[i].size(); ++k)
      if (std::abs(got[i][k].lat - want[i][k].lat) > tolerance ||
          std::abs(got[i][k].lon - want[i][k].lon) > tolerance)
        return ::testing::AssertionFailure()
               << "line " << i << " point " << k << ": " << got[i][k].lat << "+" << got[i][k].lon
               << ", want " << want[i][k].lat << "+" << want[i][k].lon;
  }
  return ::testing::AssertionSuccess();
}

// Keeps the strips of one category in their order, as plain lines that SameLines can compare.
std::vector<GeoLine> StripsOf(const std::vector<torvask::OutlineStrip>& strips, int category) {
  std::vector<GeoLine> lines;
  for (const auto& s : strips) {
    if (s.category != category) continue;
    GeoLine line;
    for (const auto& p : s.points) line.push_back({p.lat, p.lon});
    lines.push_back(line);
  }
  return lines;
}

// The box runs from 50 to 60 in latitude and 0 to 10 in longitude. A line that leaves and returns
// yields two pieces, and each cut adds the crossing point: from 62 to 58 along longitude 5 the
// piece starts at (60, 5). Running along an edge counts as inside, but touching the corner (60,
// 10) or having a single point leaves no piece.
TEST(ClipToBox, KeepsThePiecesInsideAndEndsThemOnTheEdge) {
  const GeoBox box{50, 60, 0, 10};
  const struct {
    const char* name;
    GeoLine line;
    std::vector<GeoLine> pieces;
  } cases[] = {
      {"inside", {{51, 1}, {52, 2}, {53, 1}}, {{{51, 1}, {52, 2}, {53, 1}}}},
      {"outside", {{40, 1}, {41, 2}}, {}},
      {"out through the east edge and back",
       {{55, 8}, {55, 12}, {57, 12}, {57, 8}},
       {{{55, 8}, {55, 10}}, {{57, 10}, {57, 8}}}},
      {"in from the north", {{62, 5}, {58, 5}, {56, 6}}, {{{60, 5}, {58, 5}, {56, 6}}}},
      {"across the whole box", {{55, -2}, {55, 12}}, {{{55, 0}, {55, 10}}}},
      {"along the south edge", {{50, 2}, {50, 4}}, {{{50, 2}, {50, 4}}}},
      {"through a corner only", {{61, 9}, {59, 11}}, {}},
      {"one point", {{55, 5}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameLines(ClipToBox(c.line, box), c.pieces, 1e-9));
  }
}

// Two rows of bins: one segment at the south-west corner and the far
// corner of bin (50-60 N, 0-10 E), one in the bin west of 0 degrees.
BinnedLines TwoBins() {
  BinnedLines d;
  d.binMinutes = 600;
  d.binsAcross = 36;
  d.binsDown = 18;
  // Bins not set below keep a count of 0, so their first segment does not matter.
  d.firstSegmentOfBin.assign(36 * 18, 0);
  d.segmentsOfBin.assign(36 * 18, 0);
  // Bin 108 is row 3, column 0: its south edge is 90 - 4 * 10 = 50 and its west edge 0. It owns
  // segments 0 and 1.
  d.firstSegmentOfBin[3 * 36] = 0;
  d.segmentsOfBin[3 * 36] = 2;
  // Column 35 covers 350 to 360 degrees, that is -10 to 0. It owns segment 2.
  d.firstSegmentOfBin[3 * 36 + 35] = 2;
  d.segmentsOfBin[3 * 36 + 35] = 1;
  // The three segments use points 0-1, 2-3 and 4-5, which is all six points, so raising a count by
  // one already runs past an array.
  d.firstPointOfSegment = {0, 2, 4};
  d.pointsOfSegment = {2, 2, 2};
  d.levelOfSegment = {1, 2, 1};
  d.pointLon = {0, 65535, 100, 200, 0, 65535};
  d.pointLat = {0, 65535, 100, 200, 32768, 32768};
  return d;
}

// Level 1 leaves out the middle segment. The bin at 350 degrees has to come out as -10 to 0, not
// as 350 to 360. The smaller boxes check the choice of bins: longitude 1 to 9 misses the western
// bin, and latitude 0 to 40 misses both.
TEST(DecodeBinnedLines, PlacesPointsInTheirBinsAndKeepsOneLevel) {
  const BinnedLines d = TwoBins();
  const GeoBox everywhere{-90, 90, -180, 180};
  std::vector<GeoLine> lines;
  for (const LevelledLine& l : DecodeBinnedLines(d, everywhere, 1)) lines.push_back(l.points);
  EXPECT_TRUE(SameLines(lines, {{{50, 0}, {60, 10}}, {{50 + 32768 * kStored, -10}, {50 + 32768 * kStored, 0}}},
                        1e-9));
  ASSERT_EQ(DecodeBinnedLines(d, everywhere, 2).size(), 1u);
  EXPECT_EQ(DecodeBinnedLines(d, everywhere, 2)[0].level, 2);
  EXPECT_EQ(DecodeBinnedLines(d, GeoBox{51, 59, 1, 9}, 1).size(), 1u) << "only the bin it overlaps";
  EXPECT_TRUE(DecodeBinnedLines(d, GeoBox{0, 40, 0, 10}, 1).empty());
}

// Each case breaks one rule in a fresh copy of valid data. Segment 2 would end at point 4 + 3 = 7
// of 6, the western bin at segment 2 + 2 = 4 of 3, and 35 bins of 600 minutes make 21000 instead
// of the 21600 around the globe.
TEST(DecodeBinnedLines, ArraysThatDoNotFitAreRefused) {
  const GeoBox everywhere{-90, 90, -180, 180};
  const struct {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*damage)(BinnedLines&);
  } cases[] = {
      {"segment beyond the points", [](BinnedLines& d) { d.pointsOfSegment[2] = 3; }},
      {"bin beyond the segments", [](BinnedLines& d) { d.segmentsOfBin[3 * 36 + 35] = 2; }},
      {"negative first point", [](BinnedLines& d) { d.firstPointOfSegment[0] = -1; }},
      {"bins not around the globe", [](BinnedLines& d) { d.binsAcross = 35; }},
      {"short level array", [](BinnedLines& d) { d.levelOfSegment.pop_back(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BinnedLines d = TwoBins();
    c.damage(d);
    EXPECT_THROW(DecodeBinnedLines(d, everywhere, 1), std::runtime_error);
  }
}

// A round trip through the display's parser. The second strip has 13 points, so its pairs wrap
// onto further lines and must still be read as one strip, including the negative longitude in the
// middle.
TEST(OutlineSection, TheDisplaysReaderGetsTheStripsBack) {
  const std::vector<GeoLine> strips = {
      {{53.5, 8.25}, {53.75, -0.125}},
      // Longer than one line of pairs.
      {{50, 1}, {50.1, 1.1}, {50.2, 1.2}, {50.3, 1.3}, {50.4, 1.4}, {50.5, 1.5}, {50.6, 1.6},
       {50.7, -1.7}, {50.8, 1.8}, {50.9, 1.9}, {51, 2}, {51.1, 2.1}, {51.2, 2.2}}};
  const std::string text = OutlineSection(4, strips, {"made for the test"});
  // rfind with position 0 tests the start of the text only. The plus sign separates latitude from
  // longitude, so a western longitude reads "+-0.1250"; -1 closes the strip.
  EXPECT_EQ(text.rfind("; made for the test\n$TYPE=04\n53.5000+8.2500, 53.7500+-0.1250\n-1\n", 0), 0u)
      << text;
  const auto parsed = torvask::ParseOutlineText(text);
  EXPECT_TRUE(SameLines(StripsOf(parsed, 4), strips, 1e-5));
  EXPECT_EQ(parsed.size(), strips.size()) << "no strip of another category";
  // With neither strips nor comments the type line still stands.
  EXPECT_EQ(OutlineSection(20, {}, {}), "$TYPE=20\n");
}

class CoastConversionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // Declared before data, which is built from it; members are initialised in this order.
  fs::path folder = MakeTempFolder("coastmap");
  fs::path data = folder / "data";
  CoastConversion job() const {
    CoastConversion j;
    j.dataFolder = data;
    j.resolution = 'l';
    // South, north, west, east, the order GeoBox takes above.
    j.area = {52, 58, 4, 12};
    // The tests do not create this folder, so the conversion has to.
    j.mapFolder = folder / "outlines";
    return j;
  }
};

// Each input segment checks one rule. Of the coast, the level 2 ring and the line at latitude 40
// must vanish and the eastward line must end at longitude 12, which leaves two strips. The second
// border lies inside the area and is dropped for its level alone.
TEST_F(CoastConversionTest, WritesTheCoastAndTheNationalBordersCutToTheArea) {
  const std::vector<coastmap_fixture::Segment> coast = {
      {1, {{53.0, 9.0}, {53.5, 9.5}, {54.0, 9.9}}},
      {1, {{54.0, 10.5}, {54.0, 13.0}}},           // leaves the area eastward
      {2, {{53.2, 8.0}, {53.3, 8.1}, {53.2, 8.0}}},  // a lake shore
      {1, {{40.0, 9.0}, {41.0, 9.0}}}};             // far outside
  const std::vector<coastmap_fixture::Segment> borders = {
      {1, {{54.8, 8.5}, {54.8, 9.5}}}, {2, {{53.0, 10.5}, {53.5, 10.5}}}};
  ASSERT_TRUE(coastmap_fixture::WriteDataFolder(data, 'l', coast, borders));

  EXPECT_EQ(ConvertCoastlines(job()), "Wrote 2 coastline and 1 border strips into " +
                                          (folder / "outlines").string());

  std::string text = torvask::ReadMapFile(folder / "outlines" / "coastline.out");
  EXPECT_NE(text.find("; Coastlines from the GSHHG data set (LGPL-3+), file binned_GSHHS_l.nc\n"
                      "; cut to latitude 52 to 58, longitude 4 to 12\n"),
            std::string::npos)
      << text;
  // The strips are expected in bin order: the fixture puts the segment starting at longitude 9 one
  // bin before the one starting at 10.5.
  EXPECT_TRUE(SameLines(StripsOf(torvask::ParseOutlineText(text), 4),
                        {{{53.0, 9.0}, {53.5, 9.5}, {54.0, 9.9}}, {{54.0, 10.5}, {54.0, 12.0}}},
                        kStored));
  text = torvask::ReadMapFile(folder / "outlines" / "borders.out");
  EXPECT_NE(text.find("; National borders from the GSHHG data set"), std::string::npos);
  EXPECT_TRUE(SameLines(StripsOf(torvask::ParseOutlineText(text), 20), {{{54.8, 8.5}, {54.8, 9.5}}},
                        kStored));
}

// Both files are written and one is then removed, so the coast data is good and only the border
// file can cause the failure.
TEST_F(CoastConversionTest, AMissingDataFileIsNamedAndNothingIsWritten) {
  ASSERT_TRUE(coastmap_fixture::WriteDataFolder(data, 'l', {{1, {{53.0, 9.0}, {54.0, 9.0}}}},
                                                {{1, {{54.8, 8.5}, {54.8, 9.5}}}}));
  fs::remove(data / "binned_border_l.nc");
  // Caught by hand rather than with EXPECT_THROW, because the message has to name the file.
  try {
    ConvertCoastlines(job());
    FAIL() << "converted without the border file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("binned_border_l.nc"), std::string::npos) << e.what();
  }
  // The coast could have been converted, so this fails if its outline is written before the
  // borders have been read.
  EXPECT_FALSE(fs::exists(folder / "outlines" / "coastline.out"));
}

}  // namespace
