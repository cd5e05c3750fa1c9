/*
 * Composes 1000 x 512 pictures from sample pages and checks single pixels. With zoom on, the view
 * shows 256 rows starting at position * 64, two by two pixels a sample; with zoom off, eight rows
 * are summed into one so that all 2048 fit. Brightness is the value times the contrast, limited to
 * 255, for samples above the squelch. Markers, grid and code pattern are drawn into the same
 * picture.
 */
#include "receiver/explorer/page_picture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

struct Page {
  std::vector<std::uint16_t> samples = std::vector<std::uint16_t>(kExplorerPageSamples, 0);
  // The view points into samples, so the Page has to outlive each input that uses it.
  PageSamples view() const { return {samples.data(), kExplorerPageSamples}; }
  void set(int row, int column, int value) {
    samples[static_cast<std::size_t>(row * kRowSamples + column)] = static_cast<std::uint16_t>(value);
  }
};

// The four pixels of a cell must all hold the colour.
void ExpectCell(const Picture& p, int column, int viewRow, Rgb colour, const std::string& what) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(p.at(2 * column + dx, 2 * viewRow + dy), colour) << what;
    }
  }
}

TEST(PagePicture, ZoomOnDrawsEachSampleAsTwoByTwoCellsInTheChannelColours) {
  Page a, b;
  const int position = 3;
  // Row 3 * 64 + 10 = 202 of the page is row 10 of the view.
  const int row = position * kPositionRows + 10;
  a.set(row, 40, 20);
  a.set(row, 41, 20);
  b.set(row, 41, 30);
  a.set(row, 42, 12);  // not above the squelch
  PageViewInput in;
  in.a = a.view();
  in.b = b.view();
  in.zoom = true;
  in.position = position;
  in.contrast = 4;
  in.squelch = 12;
  Picture out;
  ComposePageView(in, out);
  ASSERT_EQ(out.width, 1000);
  ASSERT_EQ(out.height, 512);
  ExpectCell(out, 40, 10, MakeRgb(0, 80, 0), "green A");
  ExpectCell(out, 41, 10, MakeRgb(80, 80, 0), "yellow B over A: min(120, 255) div 3 * 2");
  ExpectCell(out, 42, 10, kPageBackground, "at the squelch");
  ExpectCell(out, 40, 11, kPageBackground, "the row below");
}

TEST(PagePicture, ARowDrawnIsTheRowAClickReadsBack) {
  Page a;
  for (int position : {0, 14, 28}) {
    for (int viewRow : {0, 1, 127, 255}) {
      // Position 28 with view row 255 is row 2047, the last of the page, so the three positions
      // reach both ends.
      const int sample = (position * kPositionRows + viewRow) * kRowSamples + 321;
      ViewPixel p;
      ASSERT_TRUE(SampleToPixel(position, sample, p));
      EXPECT_EQ(p.y, 2 * viewRow);
      // SampleToPixel gives the top left pixel of the cell; each of its four pixels has to lead
      // back to the same sample.
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(PixelToSample(position, p.x + dx, p.y + dy), sample);
      }
    }
  }
  ViewPixel p;
  // Position 1 shows rows 64 to 319.
  EXPECT_FALSE(SampleToPixel(1, 63 * kRowSamples, p));  // just above the view
  EXPECT_FALSE(SampleToPixel(1, (64 + 256) * kRowSamples, p));  // just below
}

TEST(PagePicture, SquelchAndContrastDecideWhatIsDrawnAndHowBright) {
  Page a;
  a.set(5, 0, 9);
  a.set(5, 1, 8);
  a.set(5, 2, 255);
  struct Case {
    int squelch, contrast, column;
    Rgb expected;
  };
  // Squelch and contrast act separately: the squelch is compared with the raw sample, before the
  // contrast multiplies it.
  const Case cases[] = {
      {0, 30, 0, MakeRgb(0, 255, 0)},    // 9 * 30 = 270, full brightness
      {0, 30, 1, MakeRgb(0, 240, 0)},    // 8 * 30
      {8, 1, 1, kPageBackground},        // not above the squelch
      {255, 30, 2, kPageBackground},     // squelch 255 draws nothing
      {254, 1, 2, MakeRgb(0, 255, 0)},
  };
  for (const Case& c : cases) {
    PageViewInput in;
    in.a = a.view();
    in.zoom = true;
    in.squelch = c.squelch;
    in.contrast = c.contrast;
    Picture out;
    ComposePageView(in, out);
    ExpectCell(out, c.column, 5, c.expected,
               "squelch " + std::to_string(c.squelch) + " contrast " + std::to_string(c.contrast));
  }
}

TEST(PagePicture, ZoomOffSumsEightRowsAfterTheSquelchInThirtyTwoBits) {
  Page a;
  for (int k = 0; k < 8; ++k) a.set(8 * 20 + k, 7, 5000);  // a loaded 16-bit page: the sum exceeds 16 bits
  a.set(8 * 30, 9, 12);                                       // at the squelch: counts 0
  // The squelch applies to each sample before the sum: 12 counts 0 and 13 counts whole, giving 13.
  // Summing first would give 25.
  a.set(8 * 30 + 1, 9, 13);
  a.set(8 * 40, 3, 12);
  PageViewInput in;
  in.a = a.view();
  in.zoom = false;
  in.squelch = 12;
  in.contrast = 1;
  Picture out;
  ComposePageView(in, out);
  ExpectCell(out, 7, 20, MakeRgb(0, 255, 0), "40,000");
  ExpectCell(out, 9, 30, MakeRgb(0, 13, 0), "13 alone");
  ExpectCell(out, 3, 40, kPageBackground, "12 is squelched");
}

TEST(PagePicture, ZoomOffDrawsTheGridEverySixtyFourMs) {
  PageViewInput in;
  const Page empty;
  in.a = empty.view();
  Picture out;
  ComposePageView(in, out);
  // With zoom off one view row covers eight rows of 0.25 ms and is two pixels high, so a pixel
  // line is 1 ms and y = 64 is 64 ms.
  for (int y : {64, 128, 448}) {
    // The grid line is broken: pieces at both edges and around the middle, and marks at 240 and
    // 760, with background between them.
    for (int x : {0, 20, 980, 999, 490, 510, 240, 760}) EXPECT_EQ(out.at(x, y), kGridColour) << x << "," << y;
    for (int x : {21, 300, 979}) EXPECT_EQ(out.at(x, y), kPageBackground) << x << "," << y;
  }
  EXPECT_EQ(out.at(0, 65), kPageBackground);
}

TEST(PagePicture, ZoomOnDrawsTheMarkersAsCrossesInTheirChannelColours) {
  PageViewInput in;
  const Page empty;
  in.a = empty.view();
  in.zoom = true;
  in.position = 2;
  // View row 50 and column 100 put the cell's top left pixel at (200, 100). The arms run from 95
  // to 106 down and from 195 to 206 across.
  in.white = {true, (2 * kPositionRows + 50) * kRowSamples + 100, Channel::B, 0, 0};
  in.red = {true, (2 * kPositionRows + 200) * kRowSamples + 30, Channel::A, 0, 0};
  Picture out;
  ComposePageView(in, out);
  const Rgb paleGreen = MakeRgb(155, 255, 155);
  EXPECT_EQ(out.at(201, 95), paleGreen);   // vertical line, one pixel right, 5 above
  EXPECT_EQ(out.at(201, 106), paleGreen);  // 6 below
  EXPECT_EQ(out.at(195, 100), paleGreen);  // horizontal, 5 left
  EXPECT_EQ(out.at(206, 100), paleGreen);  // 6 right
  EXPECT_EQ(out.at(201, 107), kPageBackground);
  EXPECT_EQ(out.at(61, 400), MakeRgb(255, 0, 0));
  EXPECT_EQ(WhiteMarkerColour(Channel::A), MakeRgb(255, 255, 255));
  EXPECT_EQ(RedMarkerColour(Channel::B), MakeRgb(255, 128, 0));

  // The view now starts at row 192 and the marker is at row 178. The same Picture is used again,
  // so this also shows that composing wipes the old cross.
  in.position = 3;  // the white marker's row is above this view
  ComposePageView(in, out);
  EXPECT_EQ(out.at(201, 95), kPageBackground);
}

TEST(PagePicture, ModeAPatternOfACode) {
  PageViewInput in;
  const Page empty;
  in.a = empty.view();
  in.pattern = ModeAPatternCode("7700");
  ASSERT_TRUE(in.pattern);
  Picture out;
  ComposePageView(in, out);
  // A = 7 and B = 7: pulses 1, 2, 4 of both; C = D = 0.
  for (int x : {10, 91, 22, 33, 45, 56, 68, 80}) {
    for (int y : {504, 507}) EXPECT_EQ(out.at(x + 1, y), kPatternColour) << x;
    EXPECT_EQ(out.at(x, 508), kPageBackground) << x;
    EXPECT_EQ(out.at(x, 503), kPageBackground) << x;
  }
  // The places of the C and D pulses, which stay empty for this code.
  for (int x : {16, 27, 39, 62, 74, 85}) EXPECT_EQ(out.at(x, 505), kPageBackground) << x;

  // A code is exactly four digits from 0 to 7; other texts give no pattern.
  for (const char* bad : {"770", "77000", "7800", "77a0", ""}) EXPECT_FALSE(ModeAPatternCode(bad)) << bad;
  EXPECT_EQ(*ModeAPatternCode("1234"), (std::array<int, 4>{1, 2, 3, 4}));
}

}  // namespace
