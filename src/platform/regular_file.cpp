#include "platform/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

// Once per path, so a file looked at on every poll cannot fill a log; and
// only for so many paths.
void SayRefused(const std::filesystem::path& path, const std::string& problem) {
  static std::mutex mutex;
  static std::set<std::string> said;
  constexpr std::size_t kMaxPathsSaid = 1000;
  {
    std::lock_guard lock(mutex);
    if (said.size() >= kMaxPathsSaid || !said.insert(path.string()).second) return;
  }
  const std::string line =
      std::string(program_invocation_short_name) + ": " + path.string() + " was not read: " + problem + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The descriptor of the open regular file, or -1 with `status` and `problem` set.
int OpenChecked(const std::filesystem::path& path, std::size_t maxBytes, RegularFileRead& result) {
  // O_NONBLOCK: a named pipe opens at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      result.status = RegularFileRead::Status::Missing;
    } else {
      result.status = RegularFileRead::Status::Refused;
      result.problem = std::strerror(errno);
    }
    return -1;
  }
  struct stat info {};
  result.status = RegularFileRead::Status::Refused;
  if (::fstat(fd, &info) != 0) {
    result.problem = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.problem = "it is " + KindOf(info.st_mode) + ", not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.status = RegularFileRead::Status::TooLarge;
    result.problem = "it is larger than " + SizeInWords(maxBytes);
  } else {
    result.status = RegularFileRead::Status::Read;
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

std::string SizeInWords(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  const int fd = OpenChecked(path, maxBytes, result);
  if (fd >= 0) {
    // The file may grow while it is read: one byte more than the cap tells.
    char buf[65536];
    while (result.status == RegularFileRead::Status::Read) {
      const std::size_t left = maxBytes - result.data.size();
      const std::size_t want = left >= sizeof buf ? sizeof buf : left + 1;
      const ssize_t n = ::read(fd, buf, want);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) break;
      if (n < 0) {
        result.status = RegularFileRead::Status::Refused;
        result.problem = std::strerror(errno);
      } else if (result.data.size() + static_cast<std::size_t>(n) > maxBytes) {
        result.status = RegularFileRead::Status::TooLarge;
        result.problem = "it is larger than " + SizeInWords(maxBytes);
      } else {
        result.data.append(buf, static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
  }
  if (result.refused()) {
    result.data.clear();
    SayRefused(path, result.problem);
  }
  return result;
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadRegularFileLines(const std::filesystem::path& path, std::size_t maxBytes) {
  return LinesOf(ReadRegularFile(path, maxBytes).data);
}

int OpenRegularFile(const std::filesystem::path& path) {
  RegularFileRead result;
  const int fd = OpenChecked(path, static_cast<std::size_t>(-1), result);
  if (fd < 0) {
    if (result.refused()) SayRefused(path, result.problem);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
