#pragma once
// Named configurations: full copies of the settings file in `skarnel-config`
// that the main window's "Save" and "Load" buttons write and read under the
// name in `cbconfig`, and the choice of the file that the start-up loads.
//
// Names are file names: one with "/", "\" or ".." is refused, and a name
// finds its file whatever the case of either.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Dialogs;

namespace torvask {

class SettingsEngine;

// What the named configurations need of the windows.
class ConfigComboView {
 public:
  virtual ~ConfigComboView() = default;
  virtual std::string configText() = 0;  // `cbconfig`'s text
  virtual void setConfigText(const std::string& text) = 0;
  virtual std::vector<std::string> configItems() = 0;
  // Replaces the list; the combo keeps it sorted.
  virtual void setConfigItems(const std::vector<std::string>& items) = 0;
  virtual void restoreTopMost() = 0;
  // `Timer1` of both radar windows.
  virtual void setRadarTimersEnabled(bool enabled) = 0;
  // The weather reload of each radar window whose `cbmetauto` is checked.
  virtual void reloadAutoWeather() = 0;
  virtual void processMessages() = 0;
};

namespace named_config_text {
inline constexpr const char* kMainName = "skarnel";
inline constexpr const char* kFolder = "skarnel-config";
inline constexpr const char* kOverwrite = "Overwrite configuration file?";
inline constexpr const char* kNotFound = "Configuration file not found.";
inline constexpr const char* kLoadQuestion = "Load configuration file?";
inline constexpr const char* kSaveFailed = "Configuration file could not be saved.";
}  // namespace named_config_text

// True for a name that stays inside the configuration folder.
bool ValidConfigName(const std::string& name);
// The file of that name in the folder, matched without regard to case;
// empty when there is none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& fileName);

class NamedConfigs {
 public:
  NamedConfigs(SettingsEngine& engine, ConfigComboView& view, Dialogs& dialogs,
               std::filesystem::path appdir, bool& settingsbusy);

  // The start-up's choice: fills the list, reads [LastIniFile] `filename`
  // and loads that configuration or `skarnel.ini`. The loaded file.
  std::filesystem::path chooseAndLoad();
  // "Save": `byButton` asks before overwriting and refills the list; the
  // shut-down calls it without (overwrites silently). False when nothing was
  // saved.
  bool save(bool byButton);
  // "Load". False when nothing was loaded.
  bool load();

  std::filesystem::path folder() const { return appdir_ / named_config_text::kFolder; }
  std::filesystem::path mainFile() const { return appdir_ / "skarnel.ini"; }

 private:
  std::vector<std::string> listNames() const;
  void ask(const std::string& text, const std::string& caption);

  SettingsEngine& engine_;
  ConfigComboView& view_;
  Dialogs& dialogs_;
  std::filesystem::path appdir_;
  bool& settingsbusy_;
};

}  // namespace torvask
