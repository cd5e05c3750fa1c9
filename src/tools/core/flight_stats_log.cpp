/*
 * Appends one line per flight look-up to a log file: Write() takes the time from the clock,
 * formats it, and has FlightStatsLogLine put the text together.
 */
#include "tools/core/flight_stats_log.h"

#include "platform/regular_file_write.h"
#include "platform/text_helpers.h"
#include "traffic/settings/settings_locale.h"

namespace torvask {

namespace {

// Removing CR and LF keeps an entry on one line whatever the label or message holds. The unsigned
// cast lets bytes from 0x80 up through.
std::string WithoutControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= ' ' && c != '\x7f') out += c;
  return out;
}

}  // namespace

std::string FlightStatsLogLine(const std::string& time, bool success, const std::string& label,
                               const std::string& message) {
  return time + (success ? " - Flight resolved: " : " - Flight resolution failed on: ") +
         WithoutControls(label) + " - " + WithoutControls(message);
}

FlightStatsLog::FlightStatsLog(std::filesystem::path file, const Clock& clock, int startOffsetSec,
                               std::function<std::string()> dateFormat)
    : file_(std::move(file)),
      clock_(clock),
      startOffsetSec_(startOffsetSec),
      dateFormat_(std::move(dateFormat)) {}

void FlightStatsLog::Write(bool success, const std::string& label,
                           const std::string& message) const {
  SettingsLocale locale;
  // Asked for at each write, so a changed date format applies from the next line on; without the
  // function the locale's initial format stays. The time format is fixed.
  if (dateFormat_) locale.dateFormat = dateFormat_();
  locale.timeFormat = "hh:nn:ss";
  const std::string time =
      FormatSettingsDateTime(UtcNowFromZone(clock_, startOffsetSec_), locale);
  WriteToRegularFile(file_, FlightStatsLogLine(time, success, label, message) + "\r\n", WriteMode::Append);
}

}  // namespace torvask
