#pragma once
// Each radar window's button `spbstacklist` shows its stack list window
// (`Form6` for window 1, `Form61` for window 2) while it is down and hides it
// when it goes up; closing the stack window pulls the button up again.
namespace torvask {

class RadarAssembly;
class TorvaskApp;

// Connects the buttons to the windows; a radar window without the button,
// or a missing stack window, is a fault of the program's assembly and throws.
void WireStackListButtons(const RadarAssembly& radar, const TorvaskApp& app);

}  // namespace torvask
