#pragma once
// The flight status log skarnel-logs/flightstats.log: one line per attempt
// of the automatic route fetch, appended; the file is made when missing.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/clock.h"

namespace torvask {

// time + " - Flight resolution failed on: " + label + " - " + message, or
// " - Flight resolved: " for a success. Control characters of the label and
// the message are left out, so a line stays one line.
std::string FlightStatsLogLine(const std::string& time, bool success, const std::string& label,
                               const std::string& message);

class FlightStatsLog {
 public:
  // `startOffsetSec` is local time minus UTC when the program started;
  // `dateFormat` gives the settings' date format at the time of writing.
  FlightStatsLog(std::filesystem::path file, const Clock& clock, int startOffsetSec,
                 std::function<std::string()> dateFormat);

  // Appends one line stamped with UTC (the local time less the start-up
  // zone offset) in the date format + "hh:nn:ss". A failed write is silent.
  void Write(bool success, const std::string& label, const std::string& message) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  const Clock& clock_;
  int startOffsetSec_;
  std::function<std::string()> dateFormat_;
};

}  // namespace torvask
