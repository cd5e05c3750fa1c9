#pragma once
// The words said when a file from outside is refused, on standard error and
// once per path and use, so a file looked at on every poll cannot fill a
// log: "<program>: <path> was not read: <why>" (or "was not written", "was
// not opened").
#include <filesystem>
#include <string>

// "it is a named pipe, not a regular file", from what the path is now (for
// the message only: the file was already refused on its open descriptor).
std::string NotRegularFileProblem(const std::filesystem::path& path);

// `done` is "read", "written" or "opened".
void SayFileRefused(const std::filesystem::path& path, const char* done, const std::string& problem);
