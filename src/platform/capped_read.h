#pragma once
// Reading a file that comes from outside without letting it block or swell
// the reader: the file is opened without waiting (a named pipe or a device
// gives no data and no wait), must be a regular file on the open descriptor
// itself, and is read only when it holds no more than a given number of
// bytes.
#include <cstddef>
#include <filesystem>
#include <string>

enum class CappedRead { Read, Missing, NotRegular, TooLarge, Failed };

// Whether the last component of the path may be a link: Follow takes a
// symbolic link to a regular file, Refuse refuses a symbolic link, and
// RefuseAny also a file with more than one name (a hard link in a folder
// to a file elsewhere is that file as much as its other name is).
enum class LastLink { Follow, Refuse, RefuseAny };

// Appends the file's content to data when the result is Read.
CappedRead ReadRegularFileCapped(const std::filesystem::path& path, std::size_t maxBytes, LastLink link,
                                 std::string& data);
