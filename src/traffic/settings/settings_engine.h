#pragma once
// LoadSettings and SaveSettings: the settings table run against a file.
// The load reads every key (a missing file or key gives the defaults) in the
// table's order, puts each value where it belongs and runs the handlers
// named there; the save writes every key back into the file, keeping the
// lines it does not own. A save replaces the file atomically, so a failed
// save leaves the old file as it was, and reports the failure.
//
// Loads and saves are not re-entered: the load lets window messages run, and
// a Load or Save asked for meanwhile is ignored.
#include <filesystem>
#include <vector>

#include "traffic/settings/settings_inventory.h"
#include "traffic/settings/settings_run.h"

namespace torvask {

class SettingsEngine {
 public:
  // `services` must outlive the engine.
  explicit SettingsEngine(const SettingsServices& services);

  // False when ignored (a load or save is running).
  bool LoadSettings(const std::filesystem::path& file);
  // False when ignored or when the file could not be written.
  bool SaveSettings(const std::filesystem::path& file);
  bool busy() const { return busy_; }

  const std::vector<SettingsRow>& rows() const { return rows_; }

 private:
  void loadRow(SettingsRun& run, const SettingsRow& row);
  void saveRow(SettingsRun& run, const SettingsRow& row);
  SettingValue defaultOf(SettingsRun& run, const SettingsRow& row);
  SettingValue read(SettingsRun& run, const SettingsRow& row);
  void write(SettingsRun& run, const SettingsRow& row, const SettingValue& value);

  SettingsServices services_;
  std::vector<SettingsRow> rows_;
  bool busy_ = false;
};

// Reads and writes of a global of the settings struct (used by SettingsRun).
SettingValue GetGlobal(const SettingsGlobals& g, const GlobalMember& member);
void SetGlobal(SettingsGlobals& g, const GlobalMember& member, const SettingValue& value);

}  // namespace torvask
