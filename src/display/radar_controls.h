#pragma once
// Reads what a radar window's frame needs from the window's controls, which
// the settings load fills. A control or window that is missing is a wiring
// fault: the readers throw std::logic_error naming it.
#include <string>
#include <utility>

#include "radar/frame/frame_inputs.h"

class QWidget;

namespace torvask {

// Check marks, list texts, combo items and button states by control name.
radar_frame::RadarControls ReadRadarControls(const QWidget& window);

// Whether the check box or button `control` of the top-level window
// `window` is checked (down).
bool ButtonChecked(const char* window, const char* control);

// The top-level window of that object name.
const QWidget& RequireTopLevelWindow(const char* window);


}  // namespace torvask
