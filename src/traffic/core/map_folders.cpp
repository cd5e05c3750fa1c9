/*
 * Finds the sub-folders that can hold maps and loads or stores one checked mark for each.
 * ListMapFolders filters and sorts the directory entries; its name list then goes to
 * ReadMapFolderMarks and WriteMapFolderMarks. Names and marks are paired by position alone, so a
 * list must keep its order for as long as its marks are in use.
 */
#include "traffic/core/map_folders.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr const char* kSection = "mapfolders";

// Compared with a lower-cased name, so an entry added here must be written in lower case.
constexpr std::array<std::string_view, 10> kOwnFolders = {
    "userdata",       "bmpflags",    "skarnel-img",  "skarnel-scripts", "skarnel-routes",
    "skarnel-bst",    "skarnel-mosaic", "skarnel-logs", "nomap",        "skarnel-config"};

bool IsOwnFolder(const std::string& lowerName) {
  return std::find(kOwnFolders.begin(), kOwnFolders.end(), lowerName) != kOwnFolders.end();
}

bool IsMapFolder(const std::filesystem::directory_entry& entry, std::string_view mask) {
  std::error_code ec;
  // With the error code, an entry that cannot be queried counts as no folder instead of throwing.
  if (!entry.is_directory(ec)) return false;
  const std::string name = entry.path().filename().string();
  return !name.empty() && name.front() != '.' && MatchesMask(name, mask) &&
         !IsOwnFolder(Cp1252LowerCase(name));
}

// Case-insensitive order; names differing only in case keep a fixed order.
bool NoCaseLess(const std::string& a, const std::string& b) {
  const std::string la = Cp1252LowerCase(a), lb = Cp1252LowerCase(b);
  // "Maps" and "maps" are equal in lower case, so the bytes decide and "Maps" comes first;
  // std::sort alone does not keep equal names in order.
  return la != lb ? la < lb : a < b;
}

}  // namespace

std::vector<std::string> ListMapFolders(const std::filesystem::path& folder, std::string_view mask) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const auto& entry : it)
    if (IsMapFolder(entry, mask)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end(), NoCaseLess);
  return names;
}

std::vector<bool> ReadMapFolderMarks(const IniFile& settings, const std::vector<std::string>& folders) {
  std::vector<bool> marks;
  marks.reserve(folders.size());
  for (const std::string& name : folders) {
    const std::string lower = Cp1252LowerCase(name);
    const bool def = lower == "waypoints" || lower == "outlines";
    marks.push_back(settings.readBool(kSection, name, def));
  }
  return marks;
}

void WriteMapFolderMarks(IniFile& settings, const std::vector<std::string>& folders,
                         const std::vector<bool>& marks) {
  // Stops at the shorter list, so a folder without a mark writes no key.
  for (std::size_t i = 0; i < folders.size() && i < marks.size(); ++i)
    settings.writeBool(kSection, folders[i], marks[i]);
}

}  // namespace torvask
