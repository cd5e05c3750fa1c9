#pragma once
// The Mode A/C read-out of the line window: from a clicked pixel column on
// the row of the white marker, 43 samples (0.5 us apart) are weighed into
// the 15 pulse slots of a reply whose pulses lie 1.45 us (2.9 samples)
// apart. A reply is framed when both framing pulses reach the squelch and
// the X slot does not exceed it; the click column, two pixels right and two
// pixels left are tried in that order.
#include <string>

#include "receiver/explorer/page_layout.h"

namespace pellwin {

struct ModeACReading {
  bool found = false;
  int tries = 0;      // the try that succeeded (1..3), 0 when none did
  int code = 0;       // A * 1000 + B * 100 + C * 10 + D
  std::string modeA;  // "Mode A: 7700" or "Mode A:"
  std::string modeC;  // "Mode C: FL351", "Mode C: ---" or "Mode C:"
  std::string codeText;  // "7700" ("%4.4d"), empty when none was found
};

ModeACReading ReadModeAC(PageSamples samples, int row, int x, int squelch);

}  // namespace pellwin
