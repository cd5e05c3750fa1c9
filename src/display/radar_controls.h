#pragma once
// Reads what a radar window's frame needs from the window's controls, which
// the settings load fills (and makes, hidden, when the window has none of
// its own yet). A control that is missing leaves its default.
#include <string>
#include <utility>

#include "radar/frame/frame_inputs.h"

class QWidget;

namespace torvask {

// Check marks, list texts, combo items and button states by control name.
radar_frame::RadarControls ReadRadarControls(const QWidget& window);

// Whether the check box or button `control` of the top-level window
// `window` is checked (down); `fallback` when either is missing.
bool ButtonChecked(const char* window, const char* control, bool fallback);


}  // namespace torvask
