#include "tools/core/aircraft_db_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/regular_file.h"

namespace torvask {

namespace {

constexpr const char* kEngineFiles = "unix";
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The devices the engine opens by name: to fill a closed standard descriptor
// and to seed its random numbers. Neither waits nor has an effect.
bool EngineDevice(const char* path, const struct stat& info) {
  return S_ISCHR(info.st_mode) &&
         (std::strcmp(path, "/dev/null") == 0 || std::strcmp(path, "/dev/urandom") == 0);
}

bool Acceptable(const char* path, const struct stat& info) {
  return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || EngineDevice(path, info);
}

// The engine's open(2). A special file is refused before it is opened where
// it can be seen (opening some devices has effects), and on the open
// descriptor in any case; the open itself never waits.
int OpenWithoutWaiting(const char* path, int flags, int mode) {
  struct stat info {};
  if (::lstat(path, &info) == 0 && !Acceptable(path, info)) {
    errno = ENXIO;
    return -1;
  }
  const int fd = ::open(path, flags | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, mode);
  if (fd < 0) return fd;
  if (::fstat(fd, &info) != 0 || !Acceptable(path, info)) {
    ::close(fd);
    errno = ENXIO;
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool InstallGuard() {
  sqlite3_vfs* files = sqlite3_vfs_find(kEngineFiles);
  return files != nullptr && files->iVersion >= 3 && files->xSetSystemCall != nullptr &&
         files->xSetSystemCall(files, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenWithoutWaiting)) ==
             SQLITE_OK;
}

}  // namespace

const char* GuardedEngineFiles() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] { installed = InstallGuard(); });
  return installed ? kEngineFiles : nullptr;
}

bool CompanionFilesMayOpen(const std::filesystem::path& database) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::canonical(database, ec);
  if (ec) resolved = database;
  bool acceptable = true;
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path companion = resolved;
    companion += suffix;
    acceptable = MayOpenAsRegularFile(companion, LastLink::Refuse) && acceptable;
  }
  return acceptable;
}

}  // namespace torvask
