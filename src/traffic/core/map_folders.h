#pragma once
// Map folders: the sub-folders of the program folder that are not the
// program's own. Each radar window lists them in its folder check list and
// draws the checked ones; the marks live in the settings file's
// [mapfolders] section, keyed by the folder name, shared by both windows.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

namespace torvask {

// The folders of `folder` whose names match the mask (case-insensitive
// wildcards), leaving out hidden ones (leading ".") and the program's own
// folders, with their case kept. Sorted case-insensitively, so both windows
// list the same folders in the same order whatever the file system returns.
// A missing folder gives no names.
std::vector<std::string> ListMapFolders(const std::filesystem::path& folder, std::string_view mask);

// The mark of each listed folder at a settings load; "waypoints" and
// "outlines" (any case) default to checked, every other folder to unchecked.
std::vector<bool> ReadMapFolderMarks(const IniFile& settings, const std::vector<std::string>& folders);
// Settings save: one key per listed folder. `marks` holds one mark per folder.
void WriteMapFolderMarks(IniFile& settings, const std::vector<std::string>& folders,
                         const std::vector<bool>& marks);

}  // namespace torvask
