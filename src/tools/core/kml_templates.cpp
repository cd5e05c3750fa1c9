/*
 * Reads KML template files into lists of lines, one per section, and reads view options from an
 * INI section of such a file. LoadKmlTemplates goes through ReadLists, which calls ReadKmlSection
 * once per entry of kKmlSections, so the file is read anew for each section. Nothing is rolled
 * back: a failure leaves the lists filled before it.
 */
#include "tools/core/kml_templates.h"

#include "platform/ini_file.h"
#include "platform/regular_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

std::string Trimmed(std::string_view line) { return std::string(TrimBlanksAndControls(line)); }

bool ReadLists(const std::filesystem::path& file, KmlSectionLists& lists) {
  for (std::size_t i = 0; i < kKmlSections.size(); ++i)
    if (!ReadKmlSection(kKmlSections[i], file, lists[i])) return false;
  return true;
}

}  // namespace

bool ReadKmlSection(const std::string& name, const std::filesystem::path& file,
                    std::vector<std::string>& list) {
  const RegularFileRead read = ReadRegularFile(file, kMaxTextFileBytes);
  if (!read) return false;
  // The match minds case and the first line holding the marker counts; other text on that line is
  // dropped.
  const std::string marker = "[%" + name + "%]";
  const std::vector<std::string> all = LinesOf(read.data);
  auto line = all.begin();
  while (line != all.end() && line->find(marker) == std::string::npos) ++line;
  if (line == all.end()) return true;
  std::vector<std::string> lines;
  for (++line; line != all.end() && line->find("[%") == std::string::npos; ++line) {
    std::string kept = Trimmed(*line);
    if (!kept.empty()) lines.push_back(std::move(kept));
  }
  // Replaced only once the section is found, so a section that is present but empty clears the
  // list.
  list = std::move(lines);
  return true;
}

bool LoadKmlTemplates(const std::filesystem::path& aircraftFile,
                      const std::filesystem::path& cockpitFile, KmlTemplates& templates) {
  if (!aircraftFile.empty() && !ReadLists(aircraftFile, templates.aircraft)) return false;
  if (!cockpitFile.empty() && !ReadLists(cockpitFile, templates.cockpit)) return false;
  return true;
}

bool LoadKmlControl(bool cockpit, const std::filesystem::path& file, KmlTemplates& templates) {
  IniFile ini;
  if (!ini.load(file)) return false;
  constexpr const char* kSection = "%control%";
  // Missing keys fall back to these fresh values, not to what an earlier load left in the options.
  const KmlViewOptions defaults;
  KmlViewOptions& options = cockpit ? templates.cockpitOptions : templates.aircraftOptions;
  options.trails = ini.readBool(kSection, "trails", defaults.trails);
  options.peers = ini.readBool(kSection, "peers", defaults.peers);
  options.flights = ini.readBool(kSection, "flights", defaults.flights);
  options.selected = ini.readBool(kSection, "selected", defaults.selected);
  options.onground = ini.readBool(kSection, "onground", defaults.onground);
  options.history = ini.readInteger(kSection, "history", defaults.history);
  return true;
}

}  // namespace torvask
