/*
 * Takes a non-blocking exclusive lock on a per-name file, so that a second holder can be told at
 * once. The constructor settles the folder, builds the path, then opens and locks the file,
 * leaving the outcome in state_. The descriptor stays open only while the lock is held, and the
 * destructor closes it.
 */
#include "platform/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/program_folder.h"

namespace fs = std::filesystem;

namespace {

bool IsSharedFolder(const fs::path& folder) { return folder.lexically_normal() == fs::path("/tmp"); }

}  // namespace

fs::path SingleInstance::DefaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return fs::path(runtime);
  return fs::path("/tmp");
}

std::string SingleInstance::LockFileName(std::string_view name, bool sharedFolder) {
  std::string file = SafeFileName(name);
  if (sharedFolder) file += "." + std::to_string(::getuid());
  return file + ".lock";
}

SingleInstance::SingleInstance(std::string_view name, fs::path folder) {
  if (folder.empty()) folder = DefaultFolder();
  path_ = folder / LockFileName(name, IsSharedFolder(folder));
  // O_NOFOLLOW: a planted symbolic link is refused rather than followed.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    state_ = State::Unavailable;
    return;
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::Acquired;
    return;
  }
  // errno has to be read before close, which may overwrite it. Only EWOULDBLOCK means another
  // holder; other failures count as Unavailable.
  state_ = (errno == EWOULDBLOCK) ? State::HeldElsewhere : State::Unavailable;
  ::close(fd_);
  fd_ = -1;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}
