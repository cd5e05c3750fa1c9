/*
 * Opens the path, checks the open descriptor and appends its bytes to the caller's string. The
 * checks and the read loop share one result value: the first refusal stops the reading, and every
 * path after a successful open ends at the same close.
 */
#include "platform/capped_read.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CappedRead ReadRegularFileCapped(const std::filesystem::path& path, std::size_t maxBytes, LastLink link,
                                 std::string& data) {
  // O_NONBLOCK keeps the open of a named pipe without a writer from waiting; fstat then refuses
  // the pipe.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (link != LastLink::Follow) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return CappedRead::Missing;
    return errno == ELOOP ? CappedRead::NotRegular : CappedRead::Failed;  // ELOOP: a refused link
  }
  struct stat info {};
  CappedRead result = CappedRead::Read;
  if (::fstat(fd, &info) != 0)
    result = CappedRead::Failed;
  else if (!S_ISREG(info.st_mode) || (link == LastLink::RefuseAny && info.st_nlink > 1))
    result = CappedRead::NotRegular;
  else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    result = CappedRead::TooLarge;
  const std::size_t start = data.size();
  char buf[65536];
  // The size may change while the file is read: the cap holds for what is read.
  while (result == CappedRead::Read) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = CappedRead::Failed;
    if (n <= 0) break;
    if (data.size() - start + static_cast<std::size_t>(n) > maxBytes)
      result = CappedRead::TooLarge;
    else
      data.append(buf, static_cast<std::size_t>(n));
  }
  // A file that grows past the cap midway has already added bytes, so data goes back to its length
  // at entry.
  if (result != CappedRead::Read) data.resize(start);
  ::close(fd);
  return result;
}
