/*
 * Checks the plain functions behind the radar window's panels: which colour list line sets which
 * colour entry, how a ring coordinate splits into combo picks and turns back into text, how the
 * colour lists share the panel's height, and how pictures are laid out and named as files. Each
 * test passes literal values in and compares the results, without opening a window. The tests
 * share no state, so their order does not matter.
 */
#include "radar/input/panel_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace torvask::radar_input {
namespace {

TEST(PanelRulesTest, ColourLinesOwnTheirEntriesByName) {
  ASSERT_EQ(ColourListLines().size(), 52u);
  EXPECT_EQ(ColourListLines()[19], "Flight info/Stacklist");
  EXPECT_EQ(ColourListLines()[42], "User13");
  EXPECT_EQ(ColourListLines()[45], "Vehicles");
  const std::pair<int, int> rows[] = {{1, 0},   {2, 1},   {3, 2},   {4, 3},   {6, 5},
                                      {7, 6},   {8, 11},  {9, 7},   {10, 8},  {11, 4},
                                      {12, 9},  {13, 10}, {15, 12}, {16, 13}, {18, 14},
                                      {19, 15}, {20, 16}, {21, 17}, {23, 25}, {28, 30},
                                      {30, 32}, {42, 44}, {44, 18}, {45, 19}, {47, 20},
                                      {51, 24}};
  for (const auto& [line, entry] : rows) EXPECT_EQ(ColourEntryOfLine(line), entry) << line;
  for (int header : {0, 5, 14, 17, 22, 29, 43, 46}) {
    EXPECT_TRUE(IsColourHeaderLine(header)) << header;
    EXPECT_FALSE(ColourEntryOfLine(header)) << header;
  }
  EXPECT_TRUE(IsUserColourLine(30));
  EXPECT_TRUE(IsUserColourLine(42));
  EXPECT_FALSE(IsUserColourLine(43));
}

TEST(PanelRulesTest, RingCombosOfTheScreenCentre) {
  struct Row {
    double value;
    bool latitude;
    RingAxisCombos expected;
  };
  // The picks are sign, whole degrees and two pairs of decimals. The sign stands apart from the
  // degrees so that -0.0001 still counts as negative, and 190.5 becomes 190.5 - 360 = -169.5
  // before it is split.
  const Row rows[] = {
      {-12.3456, true, {1, 12, 34, 56}},
      {53.5, true, {0, 53, 50, 0}},
      {0.00004, true, {0, 0, 0, 0}},
      {89.99999, true, {0, 89, 99, 99}},   // kept inside "00".."89"
      {-90, true, {1, 89, 99, 99}},
      {10.16, false, {0, 10, 16, 0}},
      {-0.0001, false, {1, 0, 0, 1}},
      {190.5, false, {1, 169, 50, 0}},     // brought into +-180 first
      {-181, false, {0, 179, 0, 0}},
      {179.99999, false, {0, 179, 99, 99}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(RingCombosOf(r.value, r.latitude), r.expected) << r.value << " " << r.latitude;
}

TEST(PanelRulesTest, RingAxisTextFromTheCombos) {
  EXPECT_EQ(RingAxisText("S", "12", "34", "56", "S"), "-12.3456");
  EXPECT_EQ(RingAxisText("E", "100", "00", "05", "W"), "100.0005");
  EXPECT_EQ(RingAxisText("N", "", "00", "05", "S"), "");
  EXPECT_EQ(TwoDigitLines(90).back(), "89");
  EXPECT_EQ(TwoDigitLines(180)[100], "100");
}

TEST(PanelRulesTest, ColourPanelListsStackInQuarters) {
  const ColourPanelLayout l = LayoutColourPanel(420);  // q = 100
  // The first list is 10 shorter than the others, with gaps of 5 between lists: 15 + 90 + 5 = 110,
  // 110 + 100 + 5 = 215, and the last one ends at 320 + 100 = 420.
  EXPECT_EQ(l.waypointsTop, 15);
  EXPECT_EQ(l.waypointsHeight, 90);
  EXPECT_EQ(l.outlinesTop, 110);
  EXPECT_EQ(l.colorsTop, 215);
  EXPECT_EQ(l.foldersTop, 320);
  EXPECT_EQ(l.height, 100);
}

TEST(PanelRulesTest, BitmapFileLayout) {
  const std::uint8_t rgba[] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0,
                               1,  2,  3,  0, 4,  5,  6,  0, 7,  8,  9,  0};
  const std::string bmp = BitmapFileBytes(3, 2, rgba);
  ASSERT_EQ(bmp.size(), 54u + 4 * 3 * 2);
  auto u32 = [&bmp](std::size_t at) {
    std::uint32_t v = 0;
    // Copying avoids a misaligned read at offsets such as 2. The value comes out right on a
    // little-endian machine, which matches the byte order of the file.
    std::memcpy(&v, bmp.data() + at, 4);
    return v;
  };
  auto u16 = [&bmp](std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, bmp.data() + at, 2);
    return v;
  };
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 54u + 24);
  EXPECT_EQ(u32(6), 0u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u16(26), 1u);
  EXPECT_EQ(u16(28), 32u);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 24u);
  for (std::size_t at : {38u, 42u, 46u, 50u}) EXPECT_EQ(u32(at), 0u);
  // Blue, green, red, alpha 255, in the order given (bottom row first).
  EXPECT_EQ(bmp.substr(54, 8), std::string("\x1E\x14\x0A\xFF\x3C\x32\x28\xFF", 8));
}

TEST(PanelRulesTest, JpegNames) {
  EXPECT_EQ(ProposedJpegName(1, 2024, 1, 15, 13, 45, 10), "1-240115-13.45.10");
  // The dots of the time are not taken for an extension: ".10" is no JPEG ending, so ".jpg" is
  // still added.
  EXPECT_EQ(WithJpegExtension("1-240115-13.45.10"), "1-240115-13.45.10.jpg");
  EXPECT_EQ(WithJpegExtension("/p/shot.JPG"), "/p/shot.JPG");
  EXPECT_EQ(WithJpegExtension("/p/shot.jpeg"), "/p/shot.jpeg");
}

}  // namespace
}  // namespace torvask::radar_input
