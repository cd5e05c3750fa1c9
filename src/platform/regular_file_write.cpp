#include "platform/regular_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/refused_file.h"

namespace {

// Empty when the open descriptor is a regular file made ready for writing.
std::string ProblemOf(int fd, const std::filesystem::path& path, WriteMode mode) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return NotRegularFileProblem(path);
  // Another name of the file may lie anywhere on the disk.
  if (info.st_nlink > 1) return "it is a hard link, not a file of its own";
  // Only now: emptying at the open would have emptied whatever the path was.
  if (mode == WriteMode::Replace && ::ftruncate(fd, 0) != 0) return std::strerror(errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int OpenForWriting(const std::filesystem::path& path, WriteMode mode) {
  int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
  if (mode != WriteMode::AppendExisting) flags |= O_CREAT;
  if (mode != WriteMode::Replace) flags |= O_APPEND;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return -1;
    // ENXIO: a named pipe without a reader (or a socket); EISDIR: a folder;
    // ELOOP: a symbolic link, which could lead anywhere.
    SayFileRefused(path, "written",
                   error == ELOOP                     ? "it is a symbolic link, not a regular file"
                   : error == ENXIO || error == EISDIR ? NotRegularFileProblem(path)
                                                       : std::strerror(error));
    return -1;
  }
  const std::string problem = ProblemOf(fd, path, mode);
  if (problem.empty()) return fd;
  ::close(fd);
  SayFileRefused(path, "written", problem);
  return -1;
}

bool WriteToRegularFile(const std::filesystem::path& path, std::string_view data, WriteMode mode) {
  const int fd = OpenForWriting(path, mode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data);
  return ::close(fd) == 0 && written;
}
