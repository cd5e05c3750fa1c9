#pragma once
// The data-source drivers as the shell calls them: loaded at start-up, where
// the Configuration window's unavailable sources get their mark, and the
// receiver position the window applies.
#include "tools/windows/tool_windows.h"

namespace torvask {

void WireSbsDrivers(const ToolWindowDeps& deps);

}  // namespace torvask
