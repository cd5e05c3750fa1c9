#pragma once
// The KML template files of the alert manager: the sections of the
// aircraft-view and cockpit-view templates and the view options kept in
// their "%control%" section. Nothing turns them into KML; they are kept
// until the next reload.
//
// A section begins at a line holding "[%" + name + "%]" anywhere and runs to
// the next line holding "[%" or the end of the file.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace torvask {

inline constexpr std::array<const char*, 6> kKmlSections = {"init",     "trails",   "peers",
                                                             "flights", "selected", "exit"};

struct KmlViewOptions {
  bool trails = false;
  bool peers = true;
  bool flights = true;
  bool selected = false;
  bool onground = false;
  int history = 5;
};

// The lists of one view, one per section of kKmlSections, in that order.
using KmlSectionLists = std::array<std::vector<std::string>, kKmlSections.size()>;

struct KmlTemplates {
  KmlSectionLists aircraft;
  KmlSectionLists cockpit;
  KmlViewOptions aircraftOptions;
  KmlViewOptions cockpitOptions;
};

// The section's lines, trimmed, empty ones dropped, into `list`. A file
// without that section leaves the list as it was; a file that cannot be
// opened does too and gives false.
bool ReadKmlSection(const std::string& name, const std::filesystem::path& file,
                    std::vector<std::string>& list);
// Every section of the aircraft file into the aircraft lists, then of the
// cockpit file into the cockpit lists; an empty file name is skipped. False
// when a file cannot be opened (the lists read before it keep what they got).
bool LoadKmlTemplates(const std::filesystem::path& aircraftFile,
                      const std::filesystem::path& cockpitFile, KmlTemplates& templates);
// The "%control%" keys of the file into the cockpit or aircraft options; a
// missing key gives its default. False, options unchanged, when the file
// cannot be read.
bool LoadKmlControl(bool cockpit, const std::filesystem::path& file, KmlTemplates& templates);

}  // namespace torvask
