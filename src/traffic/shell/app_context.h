#pragma once
// Run-time state that the windows of the program shell share: the program
// folder, the version texts, the time-zone bias, the values the settings
// load hands to the start-up, and the flags that tell every window whether
// settings are being loaded or saved and whether the program is closing.
// Also the view of the shell windows that the start-up and shut-down drive.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace torvask {

namespace shell_text {
inline constexpr const char* kApplicationTitle = "Skarnel Tavrix edition";
inline constexpr const char* kMainCaption = "Skarnel Tavrix Edition";
inline constexpr const char* kQuitQuestion = "Quit Skarnel Tavrix edition now?";
inline constexpr const char* kMutexName = "quarvex.torvask.exe";
inline constexpr const char* kRegistryKey = "\\Software\\Quarvex\\Skarnel\\TavrixEdition";
inline constexpr const char* kTrayTip = "Skarnel Tavrix Edition";
}  // namespace shell_text

struct AppFlags {
  bool settingsbusy = true;    // settings being loaded or saved: the radar windows do not draw
  bool quitting = false;       // the program is closing: timers are not re-armed
  bool quitrequested = false;  // set by the quit button
  bool sqlactive = false;      // the aircraft database session is open
  bool startupdone = false;
  bool splashelapsed = false;  // the splash has been up for its display time
  bool unlocked = true;        // the display lock is open (the password window closes it)
  bool lookupbusy = false;     // a web look-up of the tool windows is under way
};

struct AppContext {
  std::filesystem::path appdir;  // program folder; every file name is relative to it
  std::string versiontext;       // "a.b.c"
  std::string buildtext;         // "a.b.c.d"
  int timeZoneBiasMin = 0;       // UTC minus local time, in minutes
  std::filesystem::path scriptsdir;
  AppFlags flags;

  // Globals the settings load fills; the defaults stand until it runs.
  std::string timeserver = "pool.ntp.org";
  std::string sqldir;  // empty: the program folder
  std::string sqldb = "basestation.sqb";
  int sessionnumber = 1;
  bool pictureenable = false;

  // Told the name of every start-up and shut-down step as it begins.
  std::function<void(const std::string&)> onStep;
  void step(const std::string& name) const {
    if (onStep) onStep(name);
  }
};

// "a.b.c" and "a.b.c.d" of a version's four numbers.
struct VersionTexts {
  std::string versiontext;
  std::string buildtext;
};
VersionTexts FormatVersionTexts(int major, int minor, int release, int build);
// Version texts from the build's version constants, in place of the program
// file's version resource.
void FillVersionTexts(AppContext& ctx);
// UTC minus local time in minutes, as the time-zone information gives it.
int TimeZoneBiasMinutes(const Clock& clock);
// The aircraft database file that the settings name: [sql] `dir` (empty:
// the program folder; a relative folder lies inside it) and `db`.
std::filesystem::path DatabasePath(const AppContext& ctx);

// What the start-up and the shut-down do to the shell's own windows. The Qt
// windows implement it; tests may record it.
class ShellView {
 public:
  virtual ~ShellView() = default;
  virtual void installFailureFilter() = 0;
  virtual void processMessages() = 0;
  virtual void setMainCaption(const std::string& caption) = 0;
  virtual void setSplashStatus(const std::string& text) = 0;
  virtual void setSplashTimeLabel(const std::string& text) = 0;
  virtual void closeSplash() = 0;
  virtual void clearConfigCombo() = 0;
  virtual std::string configName() const = 0;  // text of `cbconfig`
  virtual void setRadarCrossCursor() = 0;
  virtual void setNewLogLines(const std::vector<std::string>& lines) = 0;
  virtual void enableFeedTimer() = 0;
  virtual void restoreTopMost() = 0;
  virtual void setBusyCursor() = 0;
  // `Timer1`, `Timer2` and both radar windows' timers.
  virtual void stopTimers() = 0;
  virtual void hideSquawkPopup() = 0;
  virtual void closeVisibleRadarWindows() = 0;
};

}  // namespace torvask
