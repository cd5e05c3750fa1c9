#pragma once
// Whole-file reads and replacing writes for the settings and registry files.
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/regular_file.h"

// Writes the data to a temporary file of its own beside the target, flushes
// it to disk and renames it over the target: readers, other threads and other
// processes see the old or the new file, never half of one, and a failed
// write keeps the old file. The target keeps its permission bits. A
// symbolic link (or another name of a hard-linked file) at the target's
// place is replaced, never written through. A successful write removes the
// target's temporaries that a killed earlier save left behind.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& data);

// Why no file can be written into `folder`, in the system's words ("Permission
// denied"); empty when one can. Tried by making and removing a file there.
std::string FolderWriteProblem(const std::filesystem::path& folder);

// Appends the whole content of a regular file of at most maxBytes to data;
// false for a missing or refused file (platform/regular_file.h).
bool ReadWholeFile(const std::filesystem::path& path, std::string& data,
                   std::size_t maxBytes = kMaxTextFileBytes);
