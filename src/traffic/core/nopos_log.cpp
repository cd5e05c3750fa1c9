/*
 * Makes the log file that belongs to a chosen `.bst` file and appends text to it. Start prepares
 * the files and sets the mark that Append needs, and Stop clears only that mark.
 */
#include "traffic/core/nopos_log.h"

#include <cstdio>
#include <system_error>

#include "platform/regular_file_write.h"

namespace torvask {

std::filesystem::path NoPositionLogFile(const std::filesystem::path& bstFile) {
  return bstFile.parent_path() / "nopos" / ("np-" + bstFile.filename().string());
}

std::string BstFileNameAt(TDateTime local) {
  const DateTimeParts p = DecodeDateTime(local);
  char name[32];
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return name;
}

bool NoPositionLog::Start(const std::filesystem::path& bstFile) {
  // Cleared first, so a Start that fails leaves the log closed even when another one was on.
  open_ = false;
  std::error_code ec;
  if (!std::filesystem::exists(bstFile, ec) && !WriteToRegularFile(bstFile, {}, WriteMode::Replace)) return false;
  const std::filesystem::path log = NoPositionLogFile(bstFile);
  // A failure here is not tested on its own; the write into the folder below then fails.
  std::filesystem::create_directories(log.parent_path(), ec);
  if (!WriteToRegularFile(log, {}, WriteMode::Replace)) return false;
  file_ = log;
  open_ = true;
  return true;
}

void NoPositionLog::Stop() { open_ = false; }

bool NoPositionLog::Append(const std::vector<std::string>& lines) const {
  if (!open_ || lines.empty()) return open_;
  std::string text;
  for (const std::string& line : lines) text += line;
  // A log removed while it is on is not made again.
  return WriteToRegularFile(file_, text, WriteMode::AppendExisting);
}

}  // namespace torvask
