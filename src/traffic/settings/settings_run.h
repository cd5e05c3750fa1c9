#pragma once
// What a settings load or save works with: the file, the windows' controls,
// the globals and the services around them. The handlers of the rows of the
// settings table receive it.
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "traffic/settings/settings_globals.h"
#include "traffic/settings/settings_inventory.h"
#include "traffic/settings/settings_locale.h"

class RegistryStore;

namespace torvask {

class SettingsSecret;

// The colour tables and map-folder marks, which live apart from the rest of
// the settings. The calls come at their points of the load; the default does
// nothing, so the keys then stay as the file has them.
class SettingsColours {
 public:
  virtual ~SettingsColours() = default;
  // The named colours of [colors] and the lightning colours.
  virtual void loadNamedColours(const IniFile& /*ini*/) {}
  // The user colours of [usercolors].
  virtual void loadUserColours(const IniFile& /*ini*/) {}
  // [mapfolders] marks of both radar windows.
  virtual void loadMapFolderMarks(const IniFile& /*ini*/) {}
  // [drawingsettings] colours with `basestation.ini` as the fallback, then
  // the category names.
  virtual void loadDrawingSettings(const IniFile& /*ini*/, const IniFile& /*basestation*/) {}
  // Every colour key and the map-folder marks.
  virtual void save(IniFile& /*ini*/) {}
};

struct SettingsServices {
  SettingsControls* controls = nullptr;
  SettingsGlobals* globals = nullptr;
  SettingsLocale* locale = nullptr;
  const Clock* clock = nullptr;
  std::filesystem::path appdir;
  RegistryStore* registry = nullptr;  // null: no registry entry
  SettingsColours* colours = nullptr;
  SettingsSecret* secret = nullptr;   // null: passwords stay as they are
  std::string buildtext;
};

class SettingsRun {
 public:
  SettingsRun(const SettingsServices& services, IniFile& ini) : s_(services), ini_(ini) {}

  IniFile& ini() { return ini_; }
  SettingsControls& controls() { return *s_.controls; }
  SettingsGlobals& globals() { return *s_.globals; }
  SettingsLocale& locale() { return *s_.locale; }
  const SettingsServices& services() const { return s_; }
  TDateTime utcNow() const { return UtcDateTime(*s_.clock); }

  // Shorthands for handlers.
  // The value of a control, window field or global.
  SettingValue get(const SettingsTarget& t);
  void set(const SettingsTarget& t, const SettingValue& v);

 private:
  const SettingsServices& s_;
  IniFile& ini_;
};

}  // namespace torvask
