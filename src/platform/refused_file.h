#pragma once
// The words said when a file from outside is refused: on standard error,
// once per path for reading and once for writing, "<program>: <path> was not read: <why>" or "... was
// not written: <why>", so a file looked at on every poll cannot fill a log.
#include <filesystem>
#include <string>

// "it is a named pipe, not a regular file", from what the path is now (for
// the message only: the file was already refused on its open descriptor).
std::string NotRegularFileProblem(const std::filesystem::path& path);

// `done` is "read" or "written".
void SayFileRefused(const std::filesystem::path& path, const char* done, const std::string& problem);
