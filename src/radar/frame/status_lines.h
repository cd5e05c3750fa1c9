#pragma once
// The status lines in the top right corner of a radar window: window name,
// view centre, feed cycle time, camera height, an empty line, and one line
// per enabled decoder server.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gl/canvas.h"
#include "traffic/core/feed_tick.h"

namespace torvask {

namespace radar_frame {

// N53.63 E009.99: after the letter one "0" for each limit the value is below
// (10 and 1 for the latitude, 100, 10 and 1 for the longitude).
std::string ViewCentreText(float viewLat, float viewLon);
// "Cycle:   0 ms".
std::string CycleText(std::int64_t cycleMs);
// "Alt: 7000.0 km" style; the height above 6372.5 km in six places.
std::string CameraHeightText(float viewDist);
// One line per enabled server, disabled ones left out.
std::vector<std::string> ServerStatusLines(const std::array<bool, kFeedServers>& enabled,
                                           const std::array<int, kFeedServers>& serverretry);

// All lines, line 4 empty.
std::vector<std::string> StatusLineTexts(int tag, float viewLat, float viewLon, float viewDist,
                                         const FeedState& feed,
                                         const std::array<bool, kFeedServers>& enabled);

// Line k right-aligned 4 pixels from the right edge, 10 pixels a line from
// 13 pixels below the top; size 10.
void DrawStatusLines(Canvas& canvas, const std::vector<std::string>& lines, int width, int height,
                     const CanvasColor& color);

}  // namespace radar_frame

}  // namespace torvask
