#pragma once
// The close query of the main window: the quit question, then the shut-down
// sequence that stops the timers, saves the settings, expires the remaining
// aircraft, closes the database and marks the registry entry inactive.
// Each caption the main window shows is named through AppContext::onStep.
#include "traffic/shell/app_context.h"
#include "traffic/shell/app_hooks.h"

class Dialogs;
class RegistryStore;

namespace torvask {

struct ShutdownDeps {
  AppContext& ctx;
  ShellView& view;
  const ShellHooks& hooks;
  Dialogs& dialogs;
  // The store behind the registry key; none means the key cannot be opened.
  RegistryStore* registry = nullptr;
  // False when nobody is there to answer the quit question (the program was
  // told to end by a signal): the sequence runs at once.
  bool ask = true;
};

// True when the window may close (the sequence has run). On "No" nothing
// closes and the quit marks of the quit button are taken back, so the
// program keeps running as before.
bool QueryClose(const ShutdownDeps& deps);

}  // namespace torvask
