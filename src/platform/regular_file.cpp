#include "platform/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/capped_read.h"

namespace {

// For the message only: the file was already refused on its open descriptor.
std::string KindOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "no regular file";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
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

}  // namespace

std::string SizeInWords(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  errno = 0;
  const CappedRead read = ReadRegularFileCapped(path, maxBytes, LastLink::Follow, result.data);
  const int error = errno;
  switch (read) {
    case CappedRead::Read:
      result.status = RegularFileRead::Status::Read;
      return result;
    case CappedRead::Missing:
      result.status = RegularFileRead::Status::Missing;
      return result;
    case CappedRead::NotRegular:
      result.status = RegularFileRead::Status::Refused;
      result.problem = "it is " + KindOf(path) + ", not a regular file";
      break;
    case CappedRead::TooLarge:
      result.status = RegularFileRead::Status::TooLarge;
      result.problem = "it is larger than " + SizeInWords(maxBytes);
      break;
    case CappedRead::Failed:
      result.status = RegularFileRead::Status::Refused;
      result.problem = error != 0 ? std::strerror(error) : "it cannot be read";
      break;
  }
  SayRefused(path, result.problem);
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
