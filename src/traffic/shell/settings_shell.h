#pragma once
// The settings as the program shell calls them at start-up and shut-down and
// from the main window's "Load" and "Save" buttons: the settings engine on
// the program's windows, the named configurations on `cbconfig`, and the
// globals handed on to the shell's context after each load. It may be made
// before the windows: the main window ("Form1", with its `cbconfig`) and the
// program folder are taken at the first call.
#include <QComboBox>
#include <filesystem>
#include <functional>
#include <memory>

#include "traffic/shell/app_context.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/settings/settings_colours.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/settings/settings_engine.h"
#include "traffic/settings/settings_named.h"
#include "traffic/settings/settings_secret.h"

class Dialogs;
class RegistryStore;

namespace torvask {

// `cbconfig` of the main window and the radar windows' timers and weather.
class QtConfigComboView : public ConfigComboView {
 public:
  QtConfigComboView(QComboBox* combo, ShellView* shell, QtSettingsControls& controls)
      : combo_(combo), shell_(shell), controls_(controls) {}
  std::string configText() override;
  void setConfigText(const std::string& text) override;
  std::vector<std::string> configItems() override;
  void setConfigItems(const std::vector<std::string>& items) override;
  void restoreTopMost() override;
  void setRadarTimersEnabled(bool enabled) override;
  void reloadAutoWeather() override;
  void processMessages() override;

 private:
  QComboBox* combo_;
  ShellView* shell_;
  QtSettingsControls& controls_;
};

struct SettingsShellDeps {
  AppContext* ctx = nullptr;
  Dialogs* dialogs = nullptr;
  RegistryStore* registry = nullptr;  // null: no registry entry
  const Clock* clock = nullptr;
  // The colour tables the load fills and the save writes; null: colour
  // keys are left as the file has them.
  ColourTables* colourTables = nullptr;
  std::filesystem::path keyFile = SettingsSecret::DefaultKeyFile();
  char decimalSeparator = SystemDecimalSeparator();
};

class SettingsShell : public ShellSettings {
 public:
  explicit SettingsShell(const SettingsShellDeps& deps);

  void chooseAndLoad() override;
  void save(const std::filesystem::path& file) override;
  void saveNamedConfiguration() override;
  void saveSbsConfig(const std::filesystem::path& file) override;
  void loadButton() override;
  void saveButton() override;

  // The data-interface file's save belongs to the Configuration window.
  void setSbsConfigSaver(std::function<void(const std::filesystem::path&)> saver) {
    sbsSaver_ = std::move(saver);
  }

  // Run after every load: the start-up's and each named configuration's.
  void setAfterLoad(std::function<void()> afterLoad) { afterLoad_ = std::move(afterLoad); }

  // The names of the links that the program has not set.
  std::vector<std::string> unsetLinks() const;

  SettingsEngine& engine();
  SettingsGlobals& globals() { return globals_; }
  QtSettingsControls& controls() { return controls_; }

 private:
  void toContext();
  void fromContext();
  // Builds the engine on the program folder and the main window's combo.
  NamedConfigs& named();

  SettingsShellDeps deps_;
  SettingsGlobals globals_;
  SettingsLocale locale_;
  QtSettingsControls controls_;
  std::unique_ptr<TableSettingsColours> colours_;
  SettingsSecret secret_;
  SettingsServices services_;
  std::unique_ptr<SettingsEngine> engine_;
  std::unique_ptr<QtConfigComboView> view_;
  std::unique_ptr<NamedConfigs> named_;
  std::function<void(const std::filesystem::path&)> sbsSaver_;
  std::function<void()> afterLoad_;
};

}  // namespace torvask
