#pragma once
// Rules of the radar window's side panels and tool bar that need no window:
// the colour list's lines and their colour entries, the ring centre combos,
// the Panel3 layout, the time-out combos, and the screenshot files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvask::radar_input {

// The 52 lines of the colour list `cbcolors`.
const std::vector<std::string>& ColourListLines();
bool IsColourHeaderLine(int line);
bool IsUserColourLine(int line);  // 30..42, their text a search string
// The displaycolors entry a colour line owns; none for header lines.
std::optional<int> ColourEntryOfLine(int line);

// The ring centre's combos for one axis: hemisphere index (N/E 0, S/W 1),
// whole degrees, first and second pair of decimals.
struct RingAxisCombos {
  int hemisphere = 0, degrees = 0, decimals12 = 0, decimals34 = 0;
  bool operator==(const RingAxisCombos&) const = default;
};
// The combos for a latitude (degrees 0..89) or a longitude (brought into
// +-180 first; degrees 0..179): all four decimals from round(|v| x 10000),
// kept within the combos' range.
RingAxisCombos RingCombosOf(double value, bool latitude);
// "-"? degrees "." decimals, from the combos' texts; empty when one is empty.
std::string RingAxisText(std::string_view hemisphere, std::string_view degrees,
                         std::string_view decimals12, std::string_view decimals34,
                         std::string_view negativeHemisphere);

// Combo lines of the ring centre: "00".."89", "00".."99", "00".."179".
std::vector<std::string> TwoDigitLines(int count);

// The four lists of Panel3, stacked in the inner panel of that height.
struct ColourPanelLayout {
  int waypointsTop, waypointsHeight, outlinesTop, colorsTop, foldersTop, height;
};
ColourPanelLayout LayoutColourPanel(int innerHeight);

// The first-run disclaimer's box in the picture panel's own coordinates:
// against the right edge, halfway down, where no read-out is drawn (the
// corners hold the head-up boxes, clock and flight strip, the status
// lines, the weather and the direction finder).
struct DisclaimerBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const DisclaimerBox&) const = default;
};
DisclaimerBox PlaceDisclaimer(int panelWidth, int panelHeight);

// Lines of the time-out combos.
const std::vector<std::string>& InactiveSecondsLines();
const std::vector<std::string>& DeleteMinutesLines();

// A 32-bit bitmap file: 14-byte file header, 40-byte information header and
// the pixels bottom row first as blue, green, red, alpha (255). `rgba` holds
// width x height pixels as red, green, blue, alpha bytes, bottom row first.
std::string BitmapFileBytes(int width, int height, const std::uint8_t* rgba);

// The proposed JPEG name: window tag "-" yymmdd-hh.nn.ss of the UTC time.
std::string ProposedJpegName(int tag, int year, int month, int day, int hour, int minute,
                             int second);
// The chosen name with ".jpg" added unless it already ends in ".jpg" or
// ".jpeg" (any case).
std::string WithJpegExtension(std::string name);

}  // namespace torvask::radar_input
