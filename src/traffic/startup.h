#pragma once
// The start-up sequence that the start trigger window runs once all windows
// exist: settings, tables, the time check, the radar display data, the day
// logs, the aircraft database and finally the feed timer. Each step is named
// through AppContext::onStep as it begins.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "traffic/app_context.h"
#include "traffic/app_hooks.h"

struct StartupDeps {
  AppContext& ctx;
  ShellView& view;
  const ShellHooks& hooks;
  const Clock& clock;
};

void RunStartup(const StartupDeps& deps);

// Lines of a text file (CR LF or LF line ends); none when it cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);
// The day-log file name stem of a date: "yyyymmdd".
std::string DayLogStem(TDateTime utc);
