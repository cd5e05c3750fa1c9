#pragma once
// The program folder: where the programs keep their settings files and data
// folders, beside the executable. An environment variable named by the
// caller (TORVASK_HOME, PELLWIN_HOME) moves it elsewhere, for tests and
// installs whose executable lies apart from its data.
#include <filesystem>
#include <string>
#include <string_view>

// Folder of the running executable (/proc/self/exe); the current folder when
// that link cannot be read.
std::filesystem::path ExecutableFolder();

// The overriding variable's value (made absolute) when it is set and not
// empty, else ExecutableFolder().
std::filesystem::path ProgramFolder(const char* overrideVariable);

// The folder as a text ending in "/", ready for names to be appended.
std::string FolderWithSlash(const std::filesystem::path& folder);

// One file-name component that stands for an arbitrary name: letters,
// digits, "-", "_" and "." are kept, every other byte (and a leading ".")
// becomes "%XX", so distinct names give distinct files and no name can
// climb out of its folder or hide itself. Very long names are shortened
// and keep a hash of the whole name.
std::string SafeFileName(std::string_view name);
