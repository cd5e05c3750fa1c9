#pragma once
// Reading files that come from outside the program: named by the user or
// found in one of its folders, through ReadRegularFileCapped
// (platform/capped_read.h). The open never waits (a named pipe without a
// writer would hold it forever), the open file must be a regular file (a
// link to one is fine; a link to /dev/zero is a character device), and a
// file larger than the caller's cap is refused whole instead of cut short,
// so no caller works on half a file.
//
// A refused file is said once per path on standard error, "<program>:
// <path> was not read: <why>"; a missing file is said nowhere.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/capped_read.h"

// The cap of files without one of their own (settings and INI files, lists).
inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;
// Pictures (the globe's texture, mosaic pictures) are read whole before
// they are decoded.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

struct RegularFileRead {
  enum class Status { Read, Missing, Refused, TooLarge };
  Status status = Status::Missing;
  std::string data;     // the whole file, when read
  std::string problem;  // why it was refused: "it is a named pipe, not a regular file"

  explicit operator bool() const { return status == Status::Read; }
  bool refused() const { return status == Status::Refused || status == Status::TooLarge; }
};

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The lines of the file as a line reader gives them (LinesOf); none when
// the file is not read.
std::vector<std::string> ReadRegularFileLines(const std::filesystem::path& path, std::size_t maxBytes);
// LF ends a line and a CR before it is dropped; a last line without LF
// counts too.
std::vector<std::string> LinesOf(std::string_view text);

// For a file a library opens itself (the aircraft database and the files the
// engine keeps beside it): false when the path opens without waiting as
// something other than a regular file, or, with LastLink::Refuse, is a
// symbolic link; that is then said once as "<path> was not opened: <why>".
// A file that does not open is left to the library's own failure.
bool MayOpenAsRegularFile(const std::filesystem::path& path, LastLink link = LastLink::Follow);

// "1 MB", "64 KB" or "100 bytes": a cap in the words of a message.
std::string SizeInWords(std::size_t bytes);
