#pragma once
// The list lines of accepted frames. With time display a line starts with the
// tuner letter, ":", the time of day and the gap; without, with the letter alone.
#include <cstdint>
#include <string>

#include "receiver/demod/frame_time.h"

namespace pellwin {

// The time part of a line; text empty without time display.
struct ListStamp {
  bool timeDisplay = false;
  std::string timeOfDay;  // FrameTimes::TimeOfDayText
  std::int64_t gap = 0;
};

// "A*8D 48 ... 00 00 00; [ 45]": the data bytes (11 of a long frame, 4 of a
// short one) and the 3 syndrome bytes, then the level.
std::string ModeSListLine(Tuner tuner, const std::uint8_t* frame, int dataBytes, std::uint32_t syndrome,
                          int level, const ListStamp& stamp);
// A new Mode A/C line for a code; flightLevel below 0 when the altitude is invalid.
std::string ModeACListLine(Tuner tuner, const std::string& code, int level, int flightLevel,
                           const ListStamp& stamp);
// What a repeat of the last listed code appends to its line.
std::string ModeACRepeatText(const ListStamp& stamp);

}  // namespace pellwin
