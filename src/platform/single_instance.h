#pragma once
// The running-instance mark of a program: an exclusive flock on a lock file
// named after the mark's name. The lock belongs to this object: it is given
// up when the object dies, and by the kernel when the process ends in any
// way, so a crashed instance never blocks the next start. The file itself is
// left in place (removing it would race with a starting instance).
#include <filesystem>
#include <string>
#include <string_view>

class SingleInstance {
 public:
  enum class State {
    Acquired,      // this object holds the mark
    HeldElsewhere, // another holder (process or object) has it
    Unavailable,   // the lock file could not be opened; no one can be told apart
  };

  // Takes the mark named `name` in `folder` (DefaultFolder() when empty);
  // never blocks.
  explicit SingleInstance(std::string_view name, std::filesystem::path folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  State state() const { return state_; }
  bool acquired() const { return state_ == State::Acquired; }
  // True only when another holder was found: the caller should end. A lock
  // file that cannot be opened does not stop the program.
  bool anotherInstanceRuns() const { return state_ == State::HeldElsewhere; }
  const std::filesystem::path& lockFile() const { return path_; }

  // $XDG_RUNTIME_DIR, else /tmp.
  static std::filesystem::path DefaultFolder();
  // The lock file name of a mark: the name made safe, plus ".lock"; in the
  // shared /tmp the user id is added, so users do not block each other.
  static std::string LockFileName(std::string_view name, bool sharedFolder);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::Unavailable;
};
