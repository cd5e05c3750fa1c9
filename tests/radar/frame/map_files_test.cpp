// Waypoint and outline files read into values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radar/frame/map_files.h"

using namespace torvask;

namespace {

// Rows for rejected lines stop after the flag; the remaining fields keep their defaults and are
// never compared.
struct WaypointCase {
  const char* line;
  bool read;
  const char* name = "";
  const char* text = "";
  int category = 0;
  float lat = 0, lon = 0;
};

// A field exists only once its comma has been read, so a line without the last comma loses its
// longitude and is dropped whole. Name and second text may be empty, but category, latitude and
// longitude may not. A value that is present but is no number is read as 1 instead. Blanks around
// the line and around a number do no harm, and anything after the longitude is ignored.
TEST(ParseWaypointLine, ReadsTheFieldsEndedByCommas) {
  const WaypointCase cases[] = {
      {"WPT01,Sample,3,x,53.6304,9.9882,", true, "WPT01", "Sample", 3, 53.6304f, 9.9882f},
      {"WPT01,Sample,3,x,53.6304,9.9882", false},  // the longitude needs its comma
      {"  WPT01,Sample,3,x,53.6304,9.9882,  ", true, "WPT01", "Sample", 3, 53.6304f, 9.9882f},
      {"A,,12,,-33.5, -70.25 ,ignored,more", true, "A", "", 12, -33.5f, -70.25f},
      {",second,4,,1.5,2.5,", true, "", "second", 4, 1.5f, 2.5f},
      {"B,,x,,1,2,", true, "B", "", 1, 1, 2},       // a category that is no number is 1
      {"C,,2,,north,2,", true, "C", "", 2, 1, 2},   // and so is a bad coordinate
      {"D,,,,1,2,", false},                         // no category
      {"E,,5,,,2,", false},                         // no latitude
      {"F,,5,,1,,", false},                         // no longitude
      {"; WPT01,Sample,3,x,53.6,9.9,", false},
      {"{WPT01,Sample,3,x,53.6,9.9,", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Names the line in a failure message, since the checks below do not show which row they
    // belong to.
    SCOPED_TRACE(c.line);
    const auto w = ParseWaypointLine(c.line);
    // A mismatch ends the whole test here, because the checks that follow read the value.
    ASSERT_EQ(w.has_value(), c.read);
    // A rejected line holds no value to compare.
    if (!w) continue;
    EXPECT_EQ(w->name, c.name);
    EXPECT_EQ(w->text, c.text);
    EXPECT_EQ(w->category, c.category);
    EXPECT_FLOAT_EQ(w->lat, c.lat);
    EXPECT_FLOAT_EQ(w->lon, c.lon);
  }
}

TEST(ParseWaypointText, KeepsFileOrderAndHandlesCrLf) {
  // Of five lines two remain: the comment and the empty line are skipped, and the last lacks the
  // comma after its longitude. The carriage return must not count as text, or the empty line would
  // not be empty.
  const auto w = ParseWaypointText("; header\r\nA,,1,,1,2,\r\n\r\nB,,2,,3,4,\r\nC,,2,,3,4\r\n");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].name, "A");
  EXPECT_EQ(w[1].name, "B");
}

// An expected strip is written as category and number of points, which is enough to show where the
// text was cut.
struct OutlineCase {
  const char* name;
  const char* text;
  // Expected strips: category and point count; the first point of each.
  std::vector<std::pair<int, int>> strips;
};

// Turns strips into a short text such as "[5:3]" for one strip of category 5 with three points.
// Parsed and expected strips have different types, and as texts they can be compared and read in a
// failure message.
std::string Describe(const std::vector<OutlineStrip>& strips) {
  std::string s;
  for (const auto& st : strips)
    s += "[" + std::to_string(st.category) + ":" + std::to_string(st.points.size()) + "]";
  return s;
}

// Must write exactly the same form as the overload above, or equal strips would compare as
// different.
std::string Describe(const std::vector<std::pair<int, int>>& strips) {
  std::string s;
  for (const auto& [cat, n] : strips) s += "[" + std::to_string(cat) + ":" + std::to_string(n) + "]";
  return s;
}

// A strip is closed by -1, by the next section or by the end of the text, and an open one keeps
// the category it was started with. After -1 the section goes on, so further pairs begin a new
// strip of the same category. A category that is no number becomes 1, and a strip without points
// is not kept.
TEST(ParseOutlineText, SplitsSectionsIntoStrips) {
  const OutlineCase cases[] = {
      {"pairs on one line ended by -1", "$TYPE=5\n50.0+8.0, 50.5+8.5, 51.0+9.0, -1\n", {{5, 3}}},
      {"pairs on three lines, then -1", "$TYPE=5\n50.0+8.0\n50.5+8.5\n51.0+9.0\n-1\n", {{5, 3}}},
      {"key word in lower case", "$type=05\n50.0+8.0, 50.5+8.5 -1\n", {{5, 2}}},
      {"a new strip after each end", "$TYPE=1\n1+1, 2+2, -1\n3+3, 4+4, -1\n", {{1, 2}, {1, 2}}},
      {"lines outside a section", "1+1, 2+2, -1\n$TYPE=2\n3+3, 4+4, -1\n", {{2, 2}}},
      {"comments and other lines", "$TYPE=3\n; 9+9\n{ 9+9\nname\n1+1, 2+2\n-1\n", {{3, 2}}},
      {"open strip at a new section", "$TYPE=3\n1+1, 2+2\n$TYPE=4\n5+5, 6+6, -1\n", {{3, 2}, {4, 2}}},
      {"open strip at the end of the file", "$TYPE=6\n1+1, 2+2\n3+3\n", {{6, 3}}},
      {"category not a number", "$TYPE=xx\n1+1, 2+2, -1\n", {{1, 2}}},
      {"two-digit category", "$TYPE=30\n1+1, 2+2, -1\n", {{30, 2}}},
      {"empty sections give no strip", "$TYPE=1\n$TYPE=2\n-1\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(ParseOutlineText(c.text)), Describe(c.strips));
  }
}

TEST(ParseOutlineText, ReadsNegativeCoordinatesWrittenWithPlusMinus) {
  // The first pair begins with a minus and must not be taken for the end mark -1. The plus parts
  // the two numbers, so the minus after it is the sign of the longitude.
  const auto strips = ParseOutlineText("$TYPE=7\r\n-33.5+-70.25, 50.5+8.5, -1\r\n");
  ASSERT_EQ(strips.size(), 1u);
  ASSERT_EQ(strips[0].points.size(), 2u);
  EXPECT_FLOAT_EQ(strips[0].points[0].lat, -33.5f);
  EXPECT_FLOAT_EQ(strips[0].points[0].lon, -70.25f);
  EXPECT_FLOAT_EQ(strips[0].points[1].lat, 50.5f);
  EXPECT_FLOAT_EQ(strips[0].points[1].lon, 8.5f);
}

TEST(ParseOutlineText, SameStripWhetherPairsShareALineOrNot) {
  // Here the last pair has no comma before the end mark; the blank alone has to part them.
  const auto a = ParseOutlineText("$TYPE=5\n50.0+8.0, 50.5+8.5, 51.0+9.0 -1\n");
  const auto b = ParseOutlineText("$TYPE=5\n50.0+8.0\n50.5+8.5\n51.0+9.0\n-1\n");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(a[0].points.size(), 3u);
  ASSERT_EQ(b[0].points.size(), 3u);
  // The sizes were asserted above, so no index can run past either strip.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(a[0].points[i].lat, b[0].points[i].lat);
    EXPECT_FLOAT_EQ(a[0].points[i].lon, b[0].points[i].lon);
  }
  // Comparing the two results with each other would also pass if both were wrong in the same way,
  // so one value is checked against the text itself.
  EXPECT_FLOAT_EQ(a[0].points[2].lon, 9.0f);
}

// The format puts one blank after each pair's separator; a longer run of
// blanks or a tab is read as that one blank, not as a point of nothing or
// as two pairs run together. A run of a megabyte (a damaged file) still
// gives just the two pairs.
TEST(ParseOutlineText, AnyRunOfBlanksOrTabsSeparatesPairs) {
  for (const std::string& gap :
       std::vector<std::string>{" ", "  ", "\t", " \t ", std::string(std::size_t{1} << 20, ' ')}) {
    // The long gap is described in words, as a failure message would otherwise carry a million
    // blanks.
    SCOPED_TRACE(gap.size() > 8 ? "a megabyte of blanks" : "gap \"" + gap + "\"");
    // The gap also stands before the end mark, which must still be recognised after a long run.
    const auto strips = ParseOutlineText("$TYPE=5\n50.0+8.0," + gap + "50.5+8.5," + gap + "-1\n");
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(strips[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(strips[0].points[0].lat, 50.0f);
    EXPECT_FLOAT_EQ(strips[0].points[0].lon, 8.0f);
    EXPECT_FLOAT_EQ(strips[0].points[1].lat, 50.5f);
    EXPECT_FLOAT_EQ(strips[0].points[1].lon, 8.5f);
  }
}

// Text that is no pair reads as 1.0 degrees, as every bad coordinate does.
TEST(ParseOutlineText, BadPairsReadAsOneDegree) {
  // The blank before "+8.0" cuts that pair in two, giving (50, 1) and (1, 8). "7+x" keeps its
  // latitude and gives (7, 1), and the 9 at the end of the line is taken as a longitude, giving
  // (1, 9). No end mark follows, so the end of the text closes the strip.
  const auto strips = ParseOutlineText("$TYPE=5\n50.0 +8.0, 7+x, 9\n");
  ASSERT_EQ(strips.size(), 1u);
  std::vector<std::pair<float, float>> points;
  for (const auto& p : strips[0].points) points.emplace_back(p.lat, p.lon);
  // These values are exact as floats, so plain equality is enough.
  EXPECT_EQ(points, (std::vector<std::pair<float, float>>{{50.0f, 1.0f}, {1.0f, 8.0f}, {7.0f, 1.0f}, {1.0f, 9.0f}}));
}

}  // namespace
