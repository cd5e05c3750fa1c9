#pragma once
// The files the database engine opens by itself: besides the database, its
// rollback journal, write-ahead log and shared-memory file, and the folder
// it syncs. They come from outside as the database does, so none of them may
// be a named pipe (the open would wait for a writer for good), a device or a
// link that leads elsewhere.
//
// Two guards: before the open, the three files beside the database are
// checked as the database itself is, and a special file or a link there is
// said on standard error and refuses the database; and every file the
// engine opens afterwards, whenever it opens one, goes through an open that
// never waits, follows no link in its last part and gives the engine only a
// regular file, a folder or one of the two devices the engine reads itself
// (/dev/null, /dev/urandom). The second guard is the engine's own system
// call table, shared by every connection of the process: this program has
// no other.
#include <filesystem>

namespace torvask {

// The name of the engine's file layer to open databases with once the
// guard is in place; nullptr when it cannot be put in place.
const char* GuardedEngineFiles();

// False when the journal, write-ahead log or shared-memory file beside
// `database` (beside the file its links lead to, where the engine keeps
// them) is anything but a regular file or absent; each refused one is said
// once as "<path> was not opened: <why>".
bool CompanionFilesMayOpen(const std::filesystem::path& database);

}  // namespace torvask
