/*
 * Checks the text of calibration files, which tie picture pixels to coordinates. Lines come either
 * from an automatic grid over the picture or from four points entered by hand, and both ways end
 * in the same "PointNN,xy,..." form. The reading of typed degrees and minutes and the naming of
 * the file are covered as well.
 */
#include "tools/core/mosaic_calibration.h"

#include <gtest/gtest.h>

#include <sstream>

namespace torvask {
namespace {

// Each line has to end with CR LF, the last one too, so the number of lines also proves the final
// line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    // Without this break npos + 2 would wrap round to 1 and the loop would never end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A coordinate is split into whole degrees, the remaining fraction of a degree (not minutes) and a
// letter for the sign: -4.25 becomes "4,0.25,W". Zero counts as N or E.
TEST(MosaicCalibrationTest, PointLineFields) {
  EXPECT_EQ(CalibrationPointLine(0, 0, 0, 52.5, -4.25), "Point00,xy,0,0,in,deg,52,0.5,N,4,0.25,W");
  EXPECT_EQ(CalibrationPointLine(7, 10, 20, -0.5, 0), "Point07,xy,10,20,in,deg,0,0.5,S,0,0,E");
  EXPECT_EQ(CalibrationPointLine(80, 1, 2, 10, 100), "Point80,xy,1,2,in,deg,10,0,N,100,0,E");
}

// The points form a square grid: 4 are 2 by 2, 25 are 5 by 5 and 81 are 9 by 9. An index outside
// the known ones, such as 9, gives the same 25 points as index 2. The first point is the top left
// pixel and the last one lies at the full width and height.
TEST(MosaicCalibrationTest, AutomaticGridsEndAtTheFarCorner) {
  struct Row {
    int quality, points;
    const char* last;
  };
  const Row rows[] = {{0, 4, "Point03,xy,800,600,in,deg,51,0.5,N,0,0.75,E"},
                      {3, 81, "Point80,xy,800,600,in,deg,51,0.5,N,0,0.75,E"},
                      {2, 25, "Point24,xy,800,600,in,deg,51,0.5,N,0,0.75,E"},
                      {9, 25, "Point24,xy,800,600,in,deg,51,0.5,N,0,0.75,E"}};
  for (const Row& r : rows) {
    const auto lines =
        Lines(AutoCalibrationText(52.5f, 51.5f, -1.25f, 0.75f, 800, 600, GridOfQualityIndex(r.quality)));
    ASSERT_EQ(int(lines.size()), r.points) << "quality " << r.quality;
    EXPECT_EQ(lines.front(), "Point00,xy,0,0,in,deg,52,0.5,N,1,0.25,W");
    EXPECT_EQ(lines.back(), r.last);
  }
}

// Minutes are added as sixtieths before the limit is checked, so "52." with "30." gives 52.5. The
// limit itself is still allowed, and the sign is put on the result.
TEST(MosaicCalibrationTest, ManualAxisReading) {
  struct Row {
    const char *degrees, *minutes;
    double limit;
    bool negative;
    std::optional<double> expected;
  };
  const Row rows[] = {
      {"52.5", "", 90, false, 52.5},
      {"52.", "30.", 90, false, 52.5},
      {"52.", "30.", 90, true, -52.5},
      {"90.", "", 90, false, 90},
      {"90.", "30.", 90, false, std::nullopt},  // over 90 once the minutes count
      {"95.", "", 90, false, std::nullopt},
      {"190.", "", 180, false, std::nullopt},
      {"10.", "60.", 90, false, std::nullopt},  // minutes below 60
      {".", "", 90, false, std::nullopt},       // the masked field left empty
      {"", "", 90, false, std::nullopt},
      {"12.", ".", 90, false, 12.0},            // empty minutes add nothing
  };
  for (const Row& r : rows) {
    const auto value = ReadManualAxis(r.degrees, r.minutes, r.limit, r.negative);
    // Stops at a mismatch, because the next lines read both optionals when there is a value.
    ASSERT_EQ(value.has_value(), r.expected.has_value()) << r.degrees << " " << r.minutes;
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *r.expected) << r.degrees << " " << r.minutes;
    }
  }
}

// A typed point holds latitude, longitude, x and y, and the saved line puts the pixels first. Its
// number comes from its place in the list. Three points, or a "?" in place of one, give no text at
// all instead of a partial file.
TEST(MosaicCalibrationTest, ManualSaveNeedsFourCompletePoints) {
  const std::vector<std::string> four{ManualPointLine(52.5, -1.25, "0", "0"),
                                      ManualPointLine(52.5, 0.75, "640", "0"),
                                      ManualPointLine(51.5, -1.25, "0", "480"),
                                      ManualPointLine(51.5, 0.75, "640", "480")};
  const auto text = ManualCalibrationText(four);
  ASSERT_TRUE(text);
  const auto lines = Lines(*text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Point03,xy,640,480,in,deg,51,0.5,N,0,0.75,E");
  EXPECT_FALSE(ManualCalibrationText({four[0], four[1], four[2]}));
  EXPECT_FALSE(ManualCalibrationText({four[0], four[1], "?", four[3]}));
  // Nine significant digits are kept, not nine decimals, so the longitude with three whole digits
  // has one decimal less.
  EXPECT_EQ(ManualPointLine(12.345678901234, -123.45678901234, "1", "2"),
            "12.3456789,-123.456789,1,2");
}

// The extension is compared without regard to case and taken from the file name alone, so the
// ".jpg" of the folder stays as it is. Other extensions give an empty path.
TEST(MosaicCalibrationTest, CalibrationNameSwapsOnlyPictureExtensions) {
  EXPECT_EQ(CalibrationPathOf("/m/alps.jpg"), "/m/alps.clb");
  EXPECT_EQ(CalibrationPathOf("/m/alps.JPG"), "/m/alps.clb");
  EXPECT_EQ(CalibrationPathOf("/m/alps.jpeg"), "/m/alps.clb");
  EXPECT_EQ(CalibrationPathOf("/m/alps.Bmp"), "/m/alps.clb");
  EXPECT_EQ(CalibrationPathOf("/m.jpg/alps.bmp"), "/m.jpg/alps.clb");
  EXPECT_TRUE(CalibrationPathOf("/m/alps.png").empty());
  EXPECT_TRUE(CalibrationPathOf("/m/alps").empty());
}

}  // namespace
}  // namespace torvask
