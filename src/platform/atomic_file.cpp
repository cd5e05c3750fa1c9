#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "platform/regular_file.h"
#include "platform/regular_file_write.h"

namespace {

constexpr std::string_view kTempMark = ".tmp";

// Creates a new file beside the target under a fresh name, the target's
// name + ".tmp" + pid_counter_random; -1 on failure.
int CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 20; ++attempt) {
    tempPath = target;
    tempPath += std::string(kTempMark) + std::to_string(::getpid()) + "_" +
                std::to_string(counter++) + "_" + std::to_string(random() % 1000000);
    // 0666 before the umask, like any other file the program creates.
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The writer's process id when `name` is a temporary of `targetName` made
// by CreateTempBeside; 0 when it is not.
pid_t TempWriterOf(std::string_view name, std::string_view targetName) {
  if (name.substr(0, targetName.size()) != targetName) return 0;
  name.remove_prefix(targetName.size());
  if (name.substr(0, kTempMark.size()) != kTempMark) return 0;
  name.remove_prefix(kTempMark.size());
  long long pid = 0;
  int fields = 0;
  bool digits = false;
  for (const char c : name) {
    if (c >= '0' && c <= '9') {
      if (fields == 0 && pid < 1000000000) pid = pid * 10 + (c - '0');
      digits = true;
    } else if (c == '_' && digits && fields < 2) {
      ++fields;
      digits = false;
    } else {
      return 0;
    }
  }
  return fields == 2 && digits ? static_cast<pid_t>(pid) : 0;
}

// A save killed between making its temporary and the rename leaves it
// behind: the temporaries of `target` whose writer no longer runs go. A
// writer that runs (this process or another) may still be saving.
void RemoveStaleTemps(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const std::string targetName = target.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t writer = TempWriterOf(it->path().filename().string(), targetName);
    if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
      ::unlink(it->path().c_str());
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself has already happened
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& data) {
  std::filesystem::path temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) return false;
  // The link itself is replaced, so its target lends no permission bits.
  struct stat old {};
  if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  RemoveStaleTemps(target);
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& data, std::size_t maxBytes) {
  RegularFileRead read = ReadRegularFile(path, maxBytes);
  if (!read) return false;
  data += read.data;
  return true;
}

std::string FolderWriteProblem(const std::filesystem::path& folder) {
  std::filesystem::path probe;
  const int fd = CreateTempBeside(folder / ".write-check", probe);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}
