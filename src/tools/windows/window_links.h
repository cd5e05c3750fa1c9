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
// Pulls up the toggle button of that name in the window, if both exist.
void ReleaseButton(const char* windowName, const char* buttonName);

}  // namespace torvask
