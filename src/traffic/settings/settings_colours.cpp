/*
 * Carries colours, category names and folder marks between the settings file and the program.
 * Colours pass straight between the file and the shared tables, while names and marks go through
 * the controls into both radar windows. On save, marks come from radar window 1 alone.
 */
#include "traffic/settings/settings_colours.h"

#include "traffic/core/map_folders.h"
#include "traffic/settings/settings_rows.h"

namespace torvask {

using namespace settings_rows;

void TableSettingsColours::loadNamedColours(const IniFile& ini) { LoadNamedColours(ini, tables_); }

void TableSettingsColours::loadUserColours(const IniFile& ini) { LoadUserColours(ini, tables_); }

void TableSettingsColours::loadMapFolderMarks(const IniFile& ini) {
  const std::vector<std::string> folders = controls_.listItems(kRadar1, radar_control::cbfolders);
  const std::vector<bool> marks = ReadMapFolderMarks(ini, folders);
  // Marks pair with folders by position, so the shorter of the two lists ends the loop.
  for (std::size_t i = 0; i < folders.size() && i < marks.size(); ++i) {
    const int item = static_cast<int>(i);
    for (int n = 1; n <= 2; ++n)
      controls_.set(Mark(Radar(n), radar_control::cbfolders, item, 0), SettingValue::Bool(marks[i]));
  }
}

void TableSettingsColours::loadDrawingSettings(const IniFile& ini, const IniFile& basestation) {
  LoadDrawingColours(ini, basestation, tables_);
  const CategoryNames names = ReadCategoryNames(ini);  // "(i) " + name
  // Categories count from 1, so element 0 of the name arrays is not used here.
  for (int i = 1; i <= kMapCategoryCount; ++i) {
    for (int n = 1; n <= 2; ++n) {
      // A category without a name keeps the text its list already shows.
      if (names.outlines[static_cast<std::size_t>(i)])
        controls_.set(ListText(Radar(n), radar_control::cboutlines, i, 31),
                      SettingValue::Text(*names.outlines[static_cast<std::size_t>(i)]));
      if (names.waypoints[static_cast<std::size_t>(i)])
        controls_.set(ListText(Radar(n), radar_control::cbwaypoints, i, 31),
                      SettingValue::Text(*names.waypoints[static_cast<std::size_t>(i)]));
    }
  }
}

void TableSettingsColours::save(IniFile& ini) {
  SaveColours(ini, tables_);
  const std::vector<std::string> folders = controls_.listItems(kRadar1, radar_control::cbfolders);
  std::vector<bool> marks;
  // One mark is pushed per folder, in list order, which keeps both vectors aligned for the writer.
  for (std::size_t i = 0; i < folders.size(); ++i)
    marks.push_back(controls_.get(Mark(kRadar1, radar_control::cbfolders, static_cast<int>(i), 0)).b);
  WriteMapFolderMarks(ini, folders, marks);
}

}  // namespace torvask
