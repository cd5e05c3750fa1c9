#pragma once
// The receiver's list (shown by the main window's owner-drawn list) and its
// list log file. Every part of the receiver reports through AddLogLine; while
// "List" is down the list keeps at most about 100 lines and hands the oldest
// to the log file when the log is on.
// GUI thread only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/clock.h"

namespace pellwin {

struct ListEntry {
  std::string text;  // Windows-1252 bytes
  int object = -1;   // table index of an aircraft line, -1 for none
  // Numbers the lines in the order they were added (from 1), so a view can
  // tell which of the lines it shows are still in the list.
  std::uint64_t serial = 0;
};

class ReceiverList {
 public:
  // The log file is created in this folder (the program's folder).
  explicit ReceiverList(std::filesystem::path folder);

  // "List" (sblist) down: the decoders' lines; up: the aircraft table.
  void setListDown(bool down) { listDown_ = down; }
  bool listDown() const { return listDown_; }

  // Appends a line. With "List" down and more than 100 lines, the first 51
  // lines go to the list log (when it is on) and leave the list first. Returns
  // false when the log could not be written (the lines leave the list anyway).
  bool AddLogLine(std::string text, int object = -1);
  // Takes the last line out of the list; false when the list is empty.
  bool TakeLastLine(std::string& text);
  void Clear();
  const std::deque<ListEntry>& lines() const { return lines_; }
  // Counts every change, so a view knows when to repaint and scroll to the end.
  std::uint64_t revision() const { return revision_; }

  // Creates the empty log "pell.win-yymmdd-hhnnss.log" (local time) and turns the log on.
  bool StartLog(const Clock& clock);
  // Appends the whole list to the log and turns it off.
  bool StopLog();
  // Appends the whole list to the log when it is on (at program close).
  bool AppendAllToLog();
  bool logOpen() const { return logOpen_; }
  const std::filesystem::path& logPath() const { return logPath_; }

 private:
  bool AppendToLog(std::size_t count);

  std::filesystem::path folder_;
  std::filesystem::path logPath_;
  std::deque<ListEntry> lines_;
  bool listDown_ = true;
  bool logOpen_ = false;
  std::uint64_t revision_ = 0;
  std::uint64_t lastSerial_ = 0;
};

}  // namespace pellwin
