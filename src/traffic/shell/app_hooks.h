#pragma once
// The calls the program shell makes into the settings file, the traffic
// tables, the radar windows and the tool windows during start-up and
// shut-down (and the Configuration window's calls into the data-source
// binding of the tools). Each interface does nothing by default, so the
// shell runs on its own in its tests; the parts behind them override what
// they provide and the program wires every one in.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "traffic/core/sbs_config.h"

namespace torvask {

class NoPositionLog;

class ShellSettings {
 public:
  virtual ~ShellSettings() = default;
  // Fills the configuration combo, chooses the settings file and loads it.
  virtual void chooseAndLoad() {}
  virtual void save(const std::filesystem::path& /*file*/) {}
  // Saves the named configuration of `cbconfig` without a question.
  virtual void saveNamedConfiguration() {}
  virtual void saveSbsConfig(const std::filesystem::path& /*file*/) {}
  // The main window's "Load" and "Save" buttons.
  virtual void loadButton() {}
  virtual void saveButton() {}
};

class ShellTraffic {
 public:
  virtual ~ShellTraffic() = default;
  // Empties the aircraft table, the peers and the lightning strokes.
  virtual void resetTables() {}
  virtual void loadCountries() {}
  // One run of the feed timer.
  virtual void feedTick() {}
  // Expires every aircraft and updates the lists as if far in the future.
  virtual void expireAll() {}
  // The no-position log the flight lists write; null when there is none.
  virtual NoPositionLog* noPositionLog() { return nullptr; }
};

class ShellRadar {
 public:
  virtual ~ShellRadar() = default;
  virtual void listMapFolders(const std::filesystem::path& /*appdir*/, const std::string& /*mask*/) {}
  virtual void buildGridList() {}
  virtual void initTexture() {}
  virtual void initMosaics() {}
  virtual void loadMapFolders() {}
};

class ShellTools {
 public:
  virtual ~ShellTools() = default;
  // The receiver interface library binding and the data-source choice.
  virtual void loadSbsDrivers() {}
  virtual void labelEditorReload() {}
  virtual void applyListColours() {}
  // The day logs that the label editor keeps in its hidden lists.
  virtual void setLabelEditorDayLogs(const std::vector<std::string>& /*log*/,
                                     const std::vector<std::string>& /*aisLog*/) {}
  virtual bool openAircraftDatabase(const std::filesystem::path& /*file*/) { return false; }
  virtual void logSessionEvent(const std::string& /*title*/, const std::string& /*message*/) {}
  virtual void storeLocationRecord() {}
  // The location record of a saved data-interface file; its number or -1.
  virtual int storeLocationRecordOf(const std::string& /*config*/, const std::string& /*lat*/,
                                    const std::string& /*lon*/) {
    return -1;
  }
  virtual void closeSessionRecord() {}
  virtual void closeAircraftDatabase() {}
  // The database window's route auto-fetch timer.
  virtual void startRouteFetchTimer() {}
  virtual void hideDetailsPicturePanel() {}
  virtual void switchOffPcrMonitor() {}
  // One run of the main window's weather timer.
  virtual void weatherTimer() {}
  // The folded "METAR" or "TAF" of a station; empty when there is none.
  virtual std::string weatherText(const std::string& /*kind*/, const std::string& /*station*/) {
    return {};
  }
  // The Configuration window's receiver position changed (n is 1); returns n.
  virtual int notifySbsPosition(int n) { return n; }
  // The position the window's combos show, as the data-source binding keeps
  // it; none when a combo holds no number.
  virtual std::optional<ReceiverPosition> applySbsPosition(const ReceiverPositionTexts& /*texts*/) {
    return std::nullopt;
  }
};

// The check of the PC clock against a time server. `show` receives each
// text the splash's time label takes, in order. Never throws.
class ShellTimeCheck {
 public:
  virtual ~ShellTimeCheck() = default;
  virtual void run(const std::string& host, const std::function<void(const std::string&)>& show) = 0;
};

// Asks nobody: the check counts as failed.
class NullTimeCheck : public ShellTimeCheck {
 public:
  void run(const std::string&, const std::function<void(const std::string&)>& show) override {
    show("Time check failed");
  }
};

// The parts the shell calls. The shell's own tests leave some unset, which
// then do nothing; the program sets all of them and checks that with
// unsetParts() before its start-up.
struct ShellHooks {
  ShellSettings* settings = nullptr;
  ShellTraffic* traffic = nullptr;
  ShellRadar* radar = nullptr;
  ShellTools* tools = nullptr;
  ShellTimeCheck* timeCheck = nullptr;

  ShellSettings& Settings() const;
  ShellTraffic& Traffic() const;
  ShellRadar& Radar() const;
  ShellTools& Tools() const;
  ShellTimeCheck& TimeCheck() const;
  // The names of the parts that are not set.
  std::vector<std::string> unsetParts() const;
};

}  // namespace torvask
