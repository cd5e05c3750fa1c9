#pragma once
// The mosaic list: the pictures of skarnel-mosaic with their on/off marks
// and their order, kept in mosaic.ini ([Mosaic] "0".. names, [Active] the
// marks).
#include <filesystem>
#include <string>
#include <vector>

namespace torvask {

inline constexpr int kMaxMosaics = 100;

struct MosaicEntry {
  std::string name;
  bool active = false;
  bool operator==(const MosaicEntry&) const = default;
};

// The pictures that have a calibration file (*.clb) in the folder, at most
// 100: first in the order of mosaic.ini with its marks, then the unlisted
// ones by name, unmarked. Listed names without a calibration file are left
// out.
std::vector<MosaicEntry> LoadMosaicList(const std::filesystem::path& folder);

// mosaic.ini's whole text for the list.
std::string MosaicListText(const std::vector<MosaicEntry>& entries);
// Replaces mosaic.ini of the folder atomically; false when it cannot.
bool SaveMosaicList(const std::filesystem::path& folder, const std::vector<MosaicEntry>& entries);

}  // namespace torvask
