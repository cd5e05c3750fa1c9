#pragma once
// The colour tables and the map-folder marks at their steps of the settings
// load and save: the tables' own readers and writers, the category names
// put into both radar windows' category lists, and the marks of the map
// folders listed in radar window 1's folder list (window 2 shares them).
#include "traffic/core/colour_tables.h"
#include "traffic/settings/settings_run.h"

namespace torvask {

class TableSettingsColours : public SettingsColours {
 public:
  // Both must outlive this object.
  TableSettingsColours(ColourTables& tables, SettingsControls& controls)
      : tables_(tables), controls_(controls) {}

  void loadNamedColours(const IniFile& ini) override;
  void loadUserColours(const IniFile& ini) override;
  void loadMapFolderMarks(const IniFile& ini) override;
  void loadDrawingSettings(const IniFile& ini, const IniFile& basestation) override;
  void save(IniFile& ini) override;

 private:
  ColourTables& tables_;
  SettingsControls& controls_;
};

}  // namespace torvask
