#pragma once
// The no-position log: while it is on, every flight-list pass appends one
// line per aircraft without position to "nopos/np-<name>.bst" beside the
// `.bst` file the user chose. Nothing writes into the `.bst` file itself.
//
// Lines are appended to the file as it stands: a log removed while it is on
// stays removed and its lines are lost, without a message.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace torvask {

class NoPositionLog {
 public:
  // Creates the `.bst` file empty when it does not exist (an existing one is
  // left as it is), the folder "nopos" beside it when missing, and the log
  // "np-" + the `.bst` file's name there, empty. True (and the log open)
  // when all of that could be done.
  bool Start(const std::filesystem::path& bstFile);
  void Stop();
  // The log-open mark.
  bool open() const { return open_; }
  const std::filesystem::path& file() const { return file_; }

  // Appends the lines (each with its line break) in one write; false when
  // the log is not open or the file cannot be appended to.
  bool Append(const std::vector<std::string>& lines) const;

 private:
  bool open_ = false;
  std::filesystem::path file_;
};

// The log file of a `.bst` file: <folder>/nopos/np-<name>.
std::filesystem::path NoPositionLogFile(const std::filesystem::path& bstFile);
// The name the save dialog offers: "yyyymmdd-hhnnss" of the local time.
std::string BstFileNameAt(TDateTime local);

}  // namespace torvask
