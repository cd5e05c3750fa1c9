#pragma once
// The page view's two markers (white: left button, red: right button) and
// the status texts of the cursor and the markers.
//
// A marker is a sample index within the page with a flag of its own (index 0
// is a real time), the channel it was set on and the pixel of the click.
#include <string>

#include "receiver/explorer/page_layout.h"

namespace pellwin {

struct Marker {
  bool set = false;
  int sample = 0;
  Channel channel = Channel::A;
  int clickX = 0;
  int clickY = 0;
  // The page row the marker lies on: the row the line window draws.
  int row() const { return sample / kRowSamples; }
};

// Where a click at a sample puts a marker: of the samples in the same column
// two rows above to two rows below, the first strongest one inside the page.
int SnapToStrongestRow(PageSamples page, int sample);

// "CUR: 1.234 ms + 512 = 513.234 ms" for the cursor on the shown page.
std::string CursorText(int cursor, int page);
// label + |a - b| in ms + " ms", e.g. "WHT-CUR: 0.250 ms".
std::string DistanceText(const std::string& label, int a, int b);
// "X: 10 Y:20 =>37 [25]": the pixel and channel A's sample under it.
std::string PixelText(int x, int y, int sample);
// "PAGE offset: 1024 ms".
std::string PageOffsetText(int page);

}  // namespace pellwin
