#pragma once
// The tool windows of this library, registered with the shell's factory by
// class name; the shell makes them in its start-up order.
class Clock;
class Dialogs;

namespace torvask {

struct AppContext;
class ToolWindowFactory;
class TrafficShell;

// What the tool windows are built from.
struct ToolWindowDeps {
  AppContext* ctx = nullptr;
  const Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  TrafficShell* traffic = nullptr;
};

void RegisterToolWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
