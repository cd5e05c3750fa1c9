/*
 * Holds the list lines in memory and moves the oldest to the log file in blocks, so the file is
 * not written for each line. StartLog must succeed before anything is written, and StopLog writes
 * out what is still in memory.
 */
#include "receiver/table/list_log.h"

#include <cstdio>

#include "platform/regular_file_write.h"

namespace pellwin {

namespace {
constexpr std::size_t kMaxLines = 100;
constexpr std::size_t kMovedLines = 51;
}  // namespace

ReceiverList::ReceiverList(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool ReceiverList::AddLogLine(std::string text, int object) {
  bool ok = true;
  // At 101 lines, 51 leave and 50 stay, so the new line makes 51. With "List" up nothing is
  // trimmed.
  if (listDown_ && lines_.size() > kMaxLines) {
    if (logOpen_) ok = AppendToLog(kMovedLines);
    lines_.erase(lines_.begin(), lines_.begin() + kMovedLines);
  }
  // Serials are not reused: a line taken out and added again gets a new number.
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
  // The log counts as on only if the empty file could be created.
  logOpen_ = WriteToRegularFile(logPath_, {}, WriteMode::Replace);
  return logOpen_;
}

bool ReceiverList::StopLog() {
  // Must come before the flag is cleared, or nothing would be written.
  const bool ok = AppendAllToLog();
  logOpen_ = false;
  return ok;
}

bool ReceiverList::AppendAllToLog() { return logOpen_ ? AppendToLog(lines_.size()) : true; }

bool ReceiverList::AppendToLog(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count && i < lines_.size(); ++i) text += lines_[i].text + "\r\n";
  return WriteToRegularFile(logPath_, text, WriteMode::Append);
}

}  // namespace pellwin
