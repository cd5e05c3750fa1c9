#pragma once
// The program's record of its own faults: a failure that code catches so the
// program can go on (a feed tick's step, a radar frame) is written here, to
// standard error and appended to a log file, each line "yyyy-mm-dd hh:nn:ss
// <place>: <message>" in UTC. A place is written again only when its message
// changes, so a fault that recurs every tick or frame shows once instead of
// filling the log.
//
// Only the place and the failure's own text are written, flattened onto one
// line; callers name places, never settings values. Used on one thread.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "platform/clock.h"

class FaultLog {
 public:
  FaultLog(std::filesystem::path file, std::ostream& err, const Clock& clock);

  // Writes the fault unless `place` last reported the same message. Never
  // throws: it runs inside the handlers that keep the program going.
  void report(const std::string& place, const std::string& message) noexcept;
  // Reports the exception being handled (inside a catch block).
  void reportCaught(const std::string& place) noexcept;

 private:
  std::filesystem::path file_;
  std::ostream& err_;
  const Clock& clock_;
  std::map<std::string, std::string> lastMessage_;
};
