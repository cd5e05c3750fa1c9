#pragma once
// The texts of a radar frame's overlay that do not belong to one aircraft:
// weather box, clock, direction-finder read-out, separation mode and the
// status lines, each with the window position it is drawn at.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

// A text and where it starts: window pixels, y from the bottom.
struct PlacedText {
  std::string text;
  float x = 0, y = 0;
  std::string size = "12";
  bool operator==(const PlacedText&) const = default;
};

struct WeatherTexts {
  int mode = 0;  // 0 METAR, 1 TAF, 2 short TAF, 3 METAR + TAF, 4 METAR + short TAF
  std::string metar, taf, shortTaf;
};

// The lines of the weather box for a panel of that width. A report shows
// from its 12th character on.
std::vector<PlacedText> WeatherBoxTexts(const WeatherTexts& wx, int panelWidth);

// "hh:nn:ss UTC - hh:nn:ss LT".
std::string ClockText(TDateTime utc, TDateTime local);

// "QDR: 045°/12.3" from a bearing and a range text; empty when the bearing is "?".
std::string DirectionFinderText(std::string_view bearingText, std::string_view rangeText);

// "----" for 0, "10NM" for 10, else " 3NM" and the like.
std::string SeparationModeText(int mode);

// The view centre as N53.63 E009.99: one "0" after the letter for each
// limit (10 and 1; 100, 10 and 1 for the longitude) the value is below.
std::string ViewCentreText(float lat, float lon);
std::string CycleText(long long cycleMs);
std::string AltitudeText(float viewDist);

// One line per enabled decoder server: searching (with the seconds to the
// next try) or connected. serverretry: -2 searching, -1 connected, >= 0 seconds.
std::vector<std::string> ServerStatusLines(const std::array<bool, 3>& enabled,
                                           const std::array<int, 3>& serverretry);

// The status lines of the top right corner, in order: window name, view
// centre, cycle, altitude, an empty line, the server lines.
std::vector<std::string> StatusLines(int tag, float viewLat, float viewLon, float viewDist,
                                     long long cycleMs, const std::array<bool, 3>& enabled,
                                     const std::array<int, 3>& serverretry);
