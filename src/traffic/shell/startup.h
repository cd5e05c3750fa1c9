#pragma once
// The start-up sequence that the start trigger window runs once all windows
// exist: settings, tables, the time check, the radar display data, the day
// logs, the aircraft database and finally the feed timer. Each step is named
// through AppContext::onStep as it begins.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/timecheck/sntp_client.h"
#include "traffic/timecheck/time_setter.h"

namespace torvask {

struct StartupDeps {
  AppContext& ctx;
  ShellView& view;
  const ShellHooks& hooks;
  const Clock& clock;
};

void RunStartup(const StartupDeps& deps);

// The time check by SNTP: blocks for up to two queries of the time-out each.
class SntpShellTimeCheck : public ShellTimeCheck {
 public:
  SntpShellTimeCheck(const Clock& clock, TimeSetter& setter, std::uint16_t port = kSntpPort,
                     int timeoutMs = kSntpTimeoutMs)
      : clock_(clock), setter_(setter), port_(port), timeoutMs_(timeoutMs) {}
  void run(const std::string& host, const std::function<void(const std::string&)>& show) override;

 private:
  const Clock& clock_;
  TimeSetter& setter_;
  std::uint16_t port_;
  int timeoutMs_;
};

// Lines of a text file (CR LF or LF line ends); none when it cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);
// The day-log file name stem of a date: "yyyymmdd".
std::string DayLogStem(TDateTime utc);

}  // namespace torvask
