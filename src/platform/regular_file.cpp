/*
 * Reads outside files whole or refuses them with a reason, and checks files that a library will
 * open itself. ReadRegularFile turns the outcome of the capped read into a status and a message,
 * and ReadRegularFileLines hands its data to LinesOf. Refusals from the read and from
 * MayOpenAsRegularFile both end in SayFileRefused.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/capped_read.h"
#include "platform/refused_file.h"

std::string SizeInWords(std::size_t bytes) {
  // Only exact multiples get the larger unit, so no size is rounded: 65536 gives "64 KB", but 1536
  // gives "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  // Cleared so that an old error cannot pass for the reason of this failure; the value is copied
  // right after the read, before later calls can change it.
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
      result.problem = NotRegularFileProblem(path);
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
  SayFileRefused(path, "read", result.problem);
  return result;
}

bool MayOpenAsRegularFile(const std::filesystem::path& path, LastLink link) {
  // O_NONBLOCK keeps the open from waiting on a named pipe without a writer; O_NOFOLLOW makes a
  // symbolic link as the last component fail with ELOOP.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                          (link == LastLink::Refuse ? O_NOFOLLOW : 0));
  if (fd < 0 && errno == ELOOP && link == LastLink::Refuse) {
    SayFileRefused(path, "opened", "it is a symbolic link");
    return false;
  }
  if (fd < 0) return true;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (!regular) SayFileRefused(path, "opened", NotRegularFileProblem(path));
  return regular;
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\nb" gives "a", "" and "b". A final LF brings start to the text's size, so it adds no
  // empty line.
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
