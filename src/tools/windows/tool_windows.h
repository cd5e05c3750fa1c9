#pragma once
// The tool windows of this library, registered with the shell's factory by
// class name; the shell makes them in its start-up order.
class Clock;
class Dialogs;

namespace torvask {

struct AppContext;
class ShellToolHooks;
class ToolWindowFactory;
class TrafficShell;

// What the tool windows are built from.
struct ToolWindowDeps {
  AppContext* ctx = nullptr;
  const Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  TrafficShell* traffic = nullptr;
  // The shell's start-up and shut-down calls that the tool windows answer.
  ShellToolHooks* shellCalls = nullptr;
};

// Registers each built tool window with the factory and wires the shell
// calls it answers.
void RegisterToolWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
