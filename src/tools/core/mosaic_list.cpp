/*
 * Loads and saves the ordered picture list by reconciling the settings file with the calibration
 * files present in the folder. Loading collects the names on disk first, then takes them out one
 * by one as the settings list them, and appends what remains. Saving writes the positions in the
 * vector as keys, which is how the order survives.
 */
#include "tools/core/mosaic_list.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace torvask {

namespace {

constexpr const char* kListFile = "mosaic.ini";

std::set<std::string> CalibratedNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  // The error_code overloads keep this from throwing: a missing folder gives an empty set, and an
  // error midway ends the scan with the names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() == ".clb" && it->is_regular_file(ec)) names.insert(file.stem().string());
  }
  return names;
}

}  // namespace

std::vector<MosaicEntry> LoadMosaicList(const std::filesystem::path& folder) {
  std::set<std::string> unlisted = CalibratedNames(folder);
  const IniFile ini(folder / kListFile);
  std::vector<MosaicEntry> entries;
  for (int i = 0; i < kMaxMosaics; ++i) {
    const std::string key = std::to_string(i);
    const std::string name = ini.readString("Mosaic", key);
    // One erase does two checks: it fails for a name without a calibration file and for a name
    // listed a second time. Gaps in the numbering are passed over rather than ending the list.
    if (unlisted.erase(name) == 0) continue;
    entries.push_back({name, ini.readBool("Active", key, false)});
  }
  for (const std::string& name : unlisted) {
    if (int(entries.size()) >= kMaxMosaics) break;
    entries.push_back({name, false});
  }
  return entries;
}

std::string MosaicListText(const std::vector<MosaicEntry>& entries) {
  IniFile ini;
  for (std::size_t i = 0; i < entries.size(); ++i)
    ini.writeString("Mosaic", std::to_string(i), entries[i].name);
  for (std::size_t i = 0; i < entries.size(); ++i)
    ini.writeBool("Active", std::to_string(i), entries[i].active);
  return ini.text();
}

bool SaveMosaicList(const std::filesystem::path& folder, const std::vector<MosaicEntry>& entries) {
  return WriteFileAtomically(folder / kListFile, MosaicListText(entries));
}

}  // namespace torvask
