// The mosaic folder: the lines of the input up to the first empty one name
// calibration files (<name>.clb) that lie in the folder, the rest is
// mosaic.ini. The list holds each calibrated picture once, at most 100, and
// a list saved and loaded again is the same list, order and marks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/core/mosaic_list.h"
#include "tools/core/mosaic_request.h"
#include "scratch_folder.h"

using namespace torvask;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A name the manager's download would also give a picture.
std::set<std::string> CalibrationNames(std::string_view lines) {
  std::set<std::string> names;
  while (!lines.empty() && names.size() < 120) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string name(lines.substr(0, std::min<std::size_t>(end, 60)));
    if (IsValidImageName(name)) names.insert(name);
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch("mosaic-list-fuzz");
  const std::filesystem::path& folder = scratch.path;
  scratch.clear();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find("\n\n"), input.size());
  const std::set<std::string> names = CalibrationNames(input.substr(0, split));
  for (const std::string& name : names) std::ofstream(folder / (name + ".clb")) << "x\r\n";
  const std::string_view ini = input.substr(std::min(split + 2, input.size()));
  std::ofstream(folder / "mosaic.ini", std::ios::binary)
      .write(ini.data(), static_cast<std::streamsize>(ini.size()));

  const std::vector<MosaicEntry> list = LoadMosaicList(folder);
  Require(list.size() == std::min<std::size_t>(names.size(), kMaxMosaics));
  std::set<std::string> listed;
  for (const MosaicEntry& entry : list) {
    Require(names.count(entry.name) == 1);
    Require(listed.insert(entry.name).second);
  }

  // Reversed, with every mark turned, saved and loaded back.
  std::vector<MosaicEntry> changed(list.rbegin(), list.rend());
  for (MosaicEntry& entry : changed) entry.active = !entry.active;
  Require(SaveMosaicList(folder, changed));
  Require(LoadMosaicList(folder) == changed);
  return 0;
}
