/*
 * Composes the status texts of a radar window and draws them down its right edge. StatusLineTexts
 * gathers the fixed lines and appends one for each enabled server. DrawStatusLines places the
 * result by index alone, so the order of the vector is the order on screen and an empty string
 * leaves a gap.
 */
#include "radar/frame/status_lines.h"

#include <cmath>

#include "radar/frame/frame_format.h"

namespace torvask {

namespace radar_frame {

namespace {

std::string Coordinate(float value, char positive, char negative,
                       std::initializer_list<float> limits) {
  const double a = std::fabs(double(value));
  std::string text(1, value >= 0 ? positive : negative);
  // Each limit above the value adds one zero, so the degrees keep their width: longitude 9.99 is
  // below 100 and 10 but not below 1, which gives E009.99.
  for (float limit : limits)
    if (a < limit) text += '0';
  return text + FixedText(a, 2);
}

}  // namespace

std::string ViewCentreText(float viewLat, float viewLon) {
  return Coordinate(viewLat, 'N', 'S', {10, 1}) + " " + Coordinate(viewLon, 'E', 'W', {100, 10, 1});
}

std::string CycleText(std::int64_t cycleMs) {
  return "Cycle: " + PadNumber(std::to_string(cycleMs), 3) + " ms";
}

std::string CameraHeightText(float viewDist) {
  return "Alt: " + PadNumber(FixedText(double(viewDist) - 6372.5, 1), 6) + " km";
}

std::vector<std::string> ServerStatusLines(const std::array<bool, kFeedServers>& enabled,
                                           const std::array<int, kFeedServers>& serverretry) {
  std::vector<std::string> lines;
  for (int n = 0; n < kFeedServers; ++n) {
    if (!enabled[std::size_t(n)]) continue;
    const int retry = serverretry[std::size_t(n)];
    const std::string number = "(" + std::to_string(n + 1) + ")";
    // Zero or more is a countdown in seconds. Of the other values, only kRetrySearching means
    // searching; the rest count as connected.
    if (retry > -1)
      lines.push_back("Searching Tavrix " + number + " in " + std::to_string(retry) + " sec");
    else if (retry == kRetrySearching)
      lines.push_back(n == 0 ? "Searching Tavrix ..." : "Searching Tavrix " + number + " ...");
    else
      lines.push_back("Connected to Tavrix " + number);
  }
  return lines;
}

std::vector<std::string> StatusLineTexts(int tag, float viewLat, float viewLon, float viewDist,
                                         const FeedState& feed,
                                         const std::array<bool, kFeedServers>& enabled) {
  std::vector<std::string> lines{tag == 2 ? "<RADAR 2>" : "<RADAR 1>",
                                 ViewCentreText(viewLat, viewLon), CycleText(feed.cycleMs),
                                 CameraHeightText(viewDist), ""};
  for (std::string& line : ServerStatusLines(enabled, feed.serverretry))
    lines.push_back(std::move(line));
  return lines;
}

void DrawStatusLines(Canvas& canvas, const std::vector<std::string>& lines, int width, int height,
                     const CanvasColor& color) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int n = int(lines[k].size());
    // Six pixels are counted per character and y grows upwards: in an 800 by 600 window, 21
    // characters on the second line start at x = 670, y = 577.
    DrawPlacedText(
        canvas, color,
        {lines[k], float(width - 6 * n - 4), float(height - 13 - 10 * int(k)), FontSize::Size10});
  }
}

}  // namespace radar_frame

}  // namespace torvask
