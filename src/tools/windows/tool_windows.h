#pragma once
// The tool windows of this library, registered with the shell's factory by
// class name; the shell makes them in its start-up order.
#include <functional>

#include "ui/desktop_open.h"

class Clock;
class Dialogs;

namespace torvask {

struct AppContext;
struct ColourTables;
struct ConsoleLists;
struct SettingsGlobals;
class RadarActions;
class ShellToolHooks;
class TForm1;
class ToolWindowFactory;
class TrafficShell;

// What the tool windows are built from.
struct ToolWindowDeps {
  AppContext* ctx = nullptr;
  const Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  // Hands web pages to the user's browser; null: none opens.
  OpenUrl openUrl;
  TrafficShell* traffic = nullptr;
  // The shell's start-up and shut-down calls that the tool windows answer.
  ShellToolHooks* shellCalls = nullptr;
  ColourTables* colours = nullptr;
  // The main window, once it exists (its radar key routing, its buttons).
  std::function<TForm1*()> mainWindow;
  // The settings file's values that no control holds, as the last load left them.
  const SettingsGlobals* globals = nullptr;
  // What the tool windows do to the radar windows; null: nothing.
  RadarActions* radar = nullptr;
  // The console's lists, which it wires for the flight-list pass; null: none.
  ConsoleLists* consoleLists = nullptr;
};

// Registers each built tool window with the factory and wires the shell
// calls it answers.
void RegisterToolWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
