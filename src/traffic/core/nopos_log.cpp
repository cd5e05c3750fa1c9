#include "traffic/core/nopos_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace torvask {

namespace {

// Creates the file empty, or empties it.
bool WriteEmpty(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  return out.good();
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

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
  open_ = false;
  std::error_code ec;
  if (!std::filesystem::exists(bstFile, ec) && !WriteEmpty(bstFile)) return false;
  const std::filesystem::path log = NoPositionLogFile(bstFile);
  std::filesystem::create_directories(log.parent_path(), ec);
  if (!WriteEmpty(log)) return false;
  file_ = log;
  open_ = true;
  return true;
}

void NoPositionLog::Stop() { open_ = false; }

bool NoPositionLog::Append(const std::vector<std::string>& lines) const {
  if (!open_ || lines.empty()) return open_;
  // No O_CREAT: a log removed while it is on is not made again.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  for (const std::string& line : lines) text += line;
  const bool written = WriteAll(fd, text);
  return ::close(fd) == 0 && written;
}

}  // namespace torvask
