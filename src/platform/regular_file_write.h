#pragma once
// Writing files in the program's own folders that are appended to or
// rewritten in place (logs, pictures). The open never waits: a named pipe
// without a reader would hold it, and the window with it, forever. Only a
// regular file of its own is written: a symbolic link (which could lead to
// any file of the user's) and a file with other names (hard links) are
// refused like a named pipe, a device or a folder, and said once per path on
// standard error, "<program>: <path> was not written: <why>". A missing
// folder is said nowhere. Files replaced whole go through
// WriteFileAtomically (platform/atomic_file.h) instead, which replaces a
// link with the new file.
#include <filesystem>
#include <string_view>

enum class WriteMode {
  Append,          // made when missing
  AppendExisting,  // a missing file is not made again
  Replace,         // made when missing, emptied otherwise
};

// Writes all of data to the descriptor, going on after interrupted and
// partial writes; false when a write fails.
bool WriteAll(int fd, std::string_view data);

// A descriptor (close-on-exec, writes that wait) on the regular file, or -1.
int OpenForWriting(const std::filesystem::path& path, WriteMode mode);

// Opens the file, writes all of data and closes it; false when the file was
// refused or a write failed.
bool WriteToRegularFile(const std::filesystem::path& path, std::string_view data, WriteMode mode);
