#pragma once
// How the tool windows reach the other windows of the program: by their
// object names, as every window is created once and lives until the end.
class QWidget;

namespace torvask {

class RadarWindow;

// The top-level window of this name; null when there is none.
QWidget* TopLevelWindow(const char* objectName);
// The radar window a tool window passes its keys to: radar window 2 while
// it is the active window, else radar window 1; null when neither exists.
RadarWindow* KeyTargetRadar();
// Puts the toggle button of that name in `window` down or up. A window that
// is not there, or a placeholder without the button (the tool windows' own
// tests), is passed over; a built window without it throws
// std::logic_error naming it.
void SetButtonOfBuiltWindow(QWidget* window, const char* buttonName, bool down);
// Pulls up the toggle button of that name in the top-level window of that name.
void ReleaseButton(const char* windowName, const char* buttonName);

}  // namespace torvask
