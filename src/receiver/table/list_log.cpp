#include "receiver/table/list_log.h"

#include <cstdio>
#include <fstream>

namespace pellwin {

namespace {
constexpr std::size_t kMaxLines = 100;
constexpr std::size_t kMovedLines = 51;
}  // namespace

ReceiverList::ReceiverList(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool ReceiverList::AddLogLine(std::string text, int object) {
  bool ok = true;
  if (listDown_ && lines_.size() > kMaxLines) {
    if (logOpen_) ok = AppendToLog(kMovedLines);
    lines_.erase(lines_.begin(), lines_.begin() + kMovedLines);
  }
  lines_.push_back({std::move(text), object, ++lastSerial_});
  ++revision_;
  return ok;
}

bool ReceiverList::TakeLastLine(std::string& text) {
  if (lines_.empty()) return false;
  text = std::move(lines_.back().text);
  lines_.pop_back();
  ++revision_;
  return true;
}

void ReceiverList::Clear() {
  lines_.clear();
  ++revision_;
}

bool ReceiverList::StartLog(const Clock& clock) {
  const DateTimeParts p = DecodeDateTime(LocalDateTime(clock));
  char name[64];
  std::snprintf(name, sizeof name, "pell.win-%02d%02d%02d-%02d%02d%02d.log", p.year % 100, p.month, p.day,
                p.hour, p.minute, p.second);
  logPath_ = folder_ / name;
  std::ofstream file(logPath_, std::ios::binary | std::ios::trunc);
  logOpen_ = static_cast<bool>(file);
  return logOpen_;
}

bool ReceiverList::StopLog() {
  const bool ok = AppendAllToLog();
  logOpen_ = false;
  return ok;
}

bool ReceiverList::AppendAllToLog() { return logOpen_ ? AppendToLog(lines_.size()) : true; }

bool ReceiverList::AppendToLog(std::size_t count) {
  std::ofstream file(logPath_, std::ios::binary | std::ios::app);
  for (std::size_t i = 0; i < count && i < lines_.size(); ++i) {
    file << lines_[i].text << "\r\n";
  }
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace pellwin
