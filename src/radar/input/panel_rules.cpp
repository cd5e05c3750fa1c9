/*
 * Turns panel settings into plain values and back: colour list lines into colour entries, a ring
 * centre into combo indexes and text, panel sizes into positions, a picture into file bytes.
 * Nothing is kept between calls but fixed lists built on first use, so the order of calls is free.
 * The colour functions share one line numbering: a line inserted into the list shifts the header
 * numbers, the user range and the entry mapping together.
 */
#include "radar/input/panel_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace torvask::radar_input {

namespace {

constexpr int kHeaderLines[] = {0, 5, 14, 17, 22, 29, 43, 46};
constexpr int kUserFirst = 30, kUserLast = 42;

// Shifting puts the lowest byte first whatever the host's byte order: 54 in 4 bytes becomes hex 36
// 00 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::string Lower(std::string text) {
  // tolower is undefined for a negative char, hence the step through unsigned char.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const std::vector<std::string>& ColourListLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> l{"SCREEN", "Radar background", "Radar rings/radials", "Global grid",
                               "Separation/boxes", "FLIGHTS", "Active flight", "Inactive flight",
                               "Filtered flight", "Highlighted flight", "Selected flight",
                               "Squawk Ident", "Distress", "STCA", "RADARS", "Active radar",
                               "Inactive radar", "LISTS", "Flight strip", "Flight info/Stacklist",
                               "Radars", "Metar", "MORE", "No-pos-list bkgnd", "No-pos-list font",
                               "Climbing flights", "Descending flights", "Recorded trails",
                               "Direction Finder", "USER"};
    for (int i = 1; i <= 13; ++i) l.push_back("User" + std::to_string(i));
    for (const char* t : {"ON GROUND", "Flights", "Vehicles", ".", ".", ".", ".", ".", "."})
      l.push_back(t);
    return l;
  }();
  return lines;
}

bool IsColourHeaderLine(int line) {
  return std::find(std::begin(kHeaderLines), std::end(kHeaderLines), line) !=
         std::end(kHeaderLines);
}

bool IsUserColourLine(int line) { return line >= kUserFirst && line <= kUserLast; }

std::optional<int> ColourEntryOfLine(int line) {
  static const std::pair<int, int> fixed[] = {
      {1, 0},   {2, 1},   {3, 2},   {4, 3},   {6, 5},   {7, 6},   {8, 11},  {9, 7},
      {10, 8},  {11, 4},  {12, 9},  {13, 10}, {15, 12}, {16, 13}, {18, 14}, {19, 15},
      {20, 16}, {21, 17}, {44, 18}, {45, 19}};
  for (const auto& [l, entry] : fixed)
    if (l == line) return entry;
  if (line >= 23 && line <= 42 && !IsColourHeaderLine(line)) return line + 2;
  if (line >= 47 && line <= 51) return line - 27;
  return std::nullopt;
}

RingAxisCombos RingCombosOf(double value, bool latitude) {
  if (!latitude) value = std::remainder(value, 360.0);  // into -180..180
  RingAxisCombos c;
  c.hemisphere = value < 0 ? 1 : 0;
  const double maxDegrees = latitude ? 89 : 179;
  // Rounding before the split lets a carry reach the degrees: 12.99996 becomes 130000, thus 13, 0,
  // 0; 51.4775 becomes 514775, thus 51, 47, 75.
  double units = std::nearbyint(std::fabs(value) * 10000);
  // NaN and infinity must not reach the integer cast below, which is undefined for them.
  if (!std::isfinite(units)) units = 0;
  // Latitude 90 and longitude 180 have no degree line of their own and stop at 89.9999 and
  // 179.9999.
  units = std::min(units, maxDegrees * 10000 + 9999);
  const auto n = static_cast<long long>(units);
  c.degrees = int(n / 10000);
  c.decimals12 = int(n / 100 % 100);
  c.decimals34 = int(n % 100);
  return c;
}

std::string RingAxisText(std::string_view hemisphere, std::string_view degrees,
                         std::string_view decimals12, std::string_view decimals34,
                         std::string_view negativeHemisphere) {
  if (hemisphere.empty() || degrees.empty() || decimals12.empty() || decimals34.empty()) return {};
  // S, 51, 47, 75 with S as the negative side gives -51.4775. The decimals are joined as text, so
  // each pair needs its leading zero.
  std::string text = hemisphere == negativeHemisphere ? "-" : "";
  text += std::string(degrees) + "." + std::string(decimals12) + std::string(decimals34);
  return text;
}

std::vector<std::string> TwoDigitLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back((i < 10 ? "0" : "") + std::to_string(i));
  }
  return lines;
}

ColourPanelLayout LayoutColourPanel(int innerHeight) {
  // An inner height of 400 makes q 95: the lists start at 15, 105, 205 and 305 and end at 100,
  // 200, 300 and 400, five pixels apart.
  const int q = innerHeight / 4 - 5;
  return {15, q - 10, q + 10, 2 * q + 15, 3 * q + 20, q};
}

DisclaimerBox PlaceDisclaimer(int panelWidth, int panelHeight) {
  constexpr int kWidth = 360, kHeight = 120, kMargin = 8;
  // An 800 x 600 panel puts the box at 432, 240; a smaller panel pins it to 0 instead of a
  // negative offset.
  return {std::max(0, panelWidth - kWidth - kMargin), std::max(0, (panelHeight - kHeight) / 2), kWidth,
          kHeight};
}

const std::vector<std::string>& InactiveSecondsLines() {
  static const std::vector<std::string> lines{"1",  "2",  "3",  "4",  "5",  "6",
                                              "10", "15", "20", "30", "45", "60"};
  return lines;
}

const std::vector<std::string>& DeleteMinutesLines() {
  static const std::vector<std::string> lines{"0.5", "1", "2", "3", "4", "5"};
  return lines;
}

std::string BitmapFileBytes(int width, int height, const std::uint8_t* rgba) {
  const auto w = std::uint32_t(std::max(0, width)), h = std::uint32_t(std::max(0, height));
  const std::uint32_t imageSize = 4 * w * h;
  std::string out;
  out.reserve(54 + imageSize);
  out += "BM";
  PutLe(out, 54 + imageSize, 4);
  PutLe(out, 0, 4);  // two reserved words
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, w, 4);
  PutLe(out, h, 4);  // positive: rows bottom-up
  PutLe(out, 1, 2);
  PutLe(out, 32, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, imageSize, 4);
  // Horizontal and vertical resolution, colours used and important colours, all left at 0.
  for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
  for (std::uint32_t i = 0; i < w * h; ++i) {
    // Source and file both run bottom row first, so the order is kept; four-byte pixels need no
    // row padding.
    const std::uint8_t* p = rgba + 4 * std::size_t(i);
    out += char(p[2]);
    out += char(p[1]);
    out += char(p[0]);
    out += char(0xFF);  // the frame buffer keeps the cleared alpha 0
  }
  return out;
}

std::string ProposedJpegName(int tag, int year, int month, int day, int hour, int minute,
                             int second) {
  char text[96];
  std::snprintf(text, sizeof text, "%d-%02d%02d%02d-%02d.%02d.%02d", tag, year % 100, month, day,
                hour, minute, second);
  return text;
}

std::string WithJpegExtension(std::string name) {
  // The lowered copy serves the test alone: shot.JPG keeps its case, shot.png becomes
  // shot.png.jpg.
  const std::string lower = Lower(name);
  const bool hasExtension = (lower.size() >= 4 && lower.ends_with(".jpg")) ||
                            (lower.size() >= 5 && lower.ends_with(".jpeg"));
  if (!hasExtension) name += ".jpg";
  return name;
}

}  // namespace torvask::radar_input
