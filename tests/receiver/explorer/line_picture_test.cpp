/*
 * Draws the line view into a picture and checks single pixels of it: curves, ticks, the squelch
 * level and the two line markers. Heights are counted up from the bottom row, so a value h pixels
 * high is found at y = 100 - h.
 */
#include "receiver/explorer/line_picture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

constexpr Rgb kBlack = MakeRgb(0, 0, 0);

TEST(LinePicture, CurveOfAMarkerRowScaledToTheYSpanAndClippedAtTheTop) {
  std::vector<std::uint16_t> page(kExplorerPageSamples, 0);
  const int row = 700;
  page[static_cast<std::size_t>(row * kRowSamples + 100)] = 10;   // 10 * 101 / 25 = 40 pixels high
  page[static_cast<std::size_t>(row * kRowSamples + 300)] = 200;  // far above full height
  // The marker sits at sample 5, yet the peaks at 100 and 300 are drawn: the curve covers the
  // marker's whole row. Each sample is two pixels wide, so sample 100 fills x 200 and 201.
  Marker white{true, row * kRowSamples + 5, Channel::A, 0, 0};
  LineViewInput in;
  in.curves.push_back(MarkerCurve(white, true, {page.data(), kExplorerPageSamples}));
  in.ySpan = 8;
  in.squelch = 0;
  Picture out;
  ComposeLineView(in, out);
  ASSERT_EQ(out.width, 1006);
  ASSERT_EQ(out.height, 101);
  const Rgb whiteColour = MakeRgb(255, 255, 255);
  EXPECT_EQ(out.at(200, 100 - 40), whiteColour);
  EXPECT_EQ(out.at(201, 100 - 40), whiteColour);
  EXPECT_EQ(out.at(600, 0), whiteColour);  // clipped
  EXPECT_EQ(out.at(150, 99), kBlack);
  EXPECT_EQ(LineFullScale(5), 64);
  EXPECT_EQ(LineFullScale(8), 25);

  // The flag says whether the marker is the white one, and together with the channel it picks the
  // colour. An empty page will do, as only the colour is read.
  Marker redOnB{true, 3, Channel::B, 0, 0};
  EXPECT_EQ(MarkerCurve(redOnB, false, {}).colour, MakeRgb(255, 128, 0));
  EXPECT_EQ(MarkerCurve(redOnB, true, {}).colour, MakeRgb(0, 183, 0));
  EXPECT_EQ(MarkerCurve(white, false, {}).colour, MakeRgb(255, 0, 0));
}

TEST(LinePicture, TicksLineMarkersAndTheSquelchLevel) {
  LineViewInput in;
  in.aquaX = 300;
  in.magentaX = 340;
  in.ySpan = 5;     // full height 64
  in.squelch = 32;  // half way: 32 * 101 / 64 = 50
  Picture out;
  ComposeLineView(in, out);
  EXPECT_EQ(out.at(100, 0), kLineTickColour);
  EXPECT_EQ(out.at(100, 9), kLineTickColour);
  EXPECT_EQ(out.at(100, 10), kBlack);
  EXPECT_EQ(out.at(1000, 100), kLineTickColour);
  EXPECT_EQ(out.at(10, 25), kLineTickColour);  // dotted quarter line
  EXPECT_EQ(out.at(11, 25), kBlack);
  EXPECT_EQ(out.at(300, 60), kAquaColour);
  EXPECT_EQ(out.at(337, 0), kMagentaColour);  // the triangle at the top
  EXPECT_EQ(out.at(336, 0), kBlack);
  EXPECT_EQ(out.at(500, 100 - 50), kAquaColour);
  // One pixel is 0.00025 ms, so 40 pixels give 0.01 ms and 41 give 0.01025 ms. The order of the
  // markers does not matter, and -1 means not set.
  EXPECT_EQ(LineMarkerDistanceText(300, 340), "0.01 ms");
  EXPECT_EQ(LineMarkerDistanceText(341, 300), "0.01025 ms");
  EXPECT_EQ(LineMarkerDistanceText(-1, 300), "");
}

}  // namespace
