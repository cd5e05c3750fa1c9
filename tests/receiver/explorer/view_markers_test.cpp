/*
 * Checks how a click finds its pulse and how positions become text. SnapToStrongestRow looks at
 * the clicked row and two on either side, in the same column, and returns a sample index. The text
 * functions turn such indexes into milliseconds at 2000 samples a millisecond, with 512 ms to a
 * page.
 */
#include "receiver/explorer/view_markers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

TEST(ViewMarkers, AClickSnapsToTheFirstStrongestOfFiveRowsInsideThePage) {
  struct Case {
    const char* name;
    int clickedRow;
    std::vector<std::pair<int, int>> rowValues;  // row, value in the clicked column
    int expectedRow;
  };
  // Ties go to the upper row, which is why a silent column yields the topmost candidate.
  const Case cases[] = {
      {"strongest below", 100, {{99, 5}, {101, 9}, {102, 3}}, 101},
      {"two above", 100, {{98, 9}, {102, 8}}, 98},
      {"first of equal maxima", 100, {{99, 7}, {101, 7}}, 99},
      {"all quiet: the top candidate", 100, {}, 98},
      {"rows above the page are no candidates", 0, {}, 0},
      {"nor rows below it", kPageRows - 1, {{kPageRows - 2, 1}}, kPageRows - 2},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> page(kExplorerPageSamples, 0);
    for (auto [row, value] : c.rowValues) page[static_cast<std::size_t>(row * kRowSamples + 77)] = static_cast<std::uint16_t>(value);
    const int snapped = SnapToStrongestRow({page.data(), kExplorerPageSamples}, c.clickedRow * kRowSamples + 77);
    EXPECT_EQ(snapped, c.expectedRow * kRowSamples + 77) << c.name;
  }
}

TEST(ViewMarkers, TextsInMillisecondsWithThreeDecimals) {
  EXPECT_EQ(MsText(0), "0.000");
  EXPECT_EQ(MsText(1), "0.001");  // half a microsecond rounds up
  EXPECT_EQ(MsText(2000), "1.000");
  // 511.9995 ms rounds up and carries through all the digits.
  EXPECT_EQ(MsText(1'023'999), "512.000");
  EXPECT_EQ(MsText(2469), "1.235");
  // 2500 samples are 1.250 ms, and page 3 starts at 3 * 512 = 1536 ms.
  EXPECT_EQ(CursorText(2500, 3), "CUR: 1.250 ms + 1536 = 1537.250 ms");
  EXPECT_EQ(DistanceText("RED-WHT: ", 1000, 3000), "RED-WHT: 1.000 ms");
  // The brackets hold the same value in hexadecimal: 37 is 25.
  EXPECT_EQ(PixelText(10, 20, 37), "X: 10 Y:20 =>37 [25]");
  EXPECT_EQ(PixelText(0, 0, 4660), "X: 0 Y:0 =>4660 [1234]");
  EXPECT_EQ(PageOffsetText(19), "PAGE offset: 9728 ms");
  Marker m{true, 2 * kRowSamples + 499, Channel::A, 0, 0};
  // 1499 / 500 = 2: the last column still belongs to its own row.
  EXPECT_EQ(m.row(), 2);
}

}  // namespace
