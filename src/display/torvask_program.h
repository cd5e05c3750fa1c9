#pragma once
// The whole display put together: the windows, the traffic core behind the
// feed timer, the radar windows drawing after each poll, the settings files
// and the colour tables. RunTorvask builds it with the machine's clock,
// dialogs, registry and network; tests build it with their fakes and drive
// it like a user.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault_log.h"
#include "platform/http_client.h"
#include "display/flight_lists_hookup.h"
#include "display/program_weather.h"
#include "display/radar_assembly.h"
#include "display/tool_radar_actions.h"
#include "tools/core/console_lists.h"
#include "radar/frame/label_layout.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/app_windows.h"
#include "traffic/core/colour_tables.h"
#include "traffic/shell/settings_shell.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/traffic_shell.h"
#include "ui/desktop_open.h"

class Dialogs;
class RegistryStore;

namespace torvask {

class ShellTimeCheck;

struct TorvaskProgramDeps {
  Dialogs* dialogs = nullptr;
  RegistryStore* registry = nullptr;
  const Clock* clock = nullptr;
  ShellTimeCheck* timeCheck = nullptr;  // null: the check counts as failed
  OpenUrl openUrl;                      // web pages to the user's browser
  std::unique_ptr<HttpClient> http;
  std::filesystem::path programFolder;
  std::filesystem::path instanceFolder;  // empty: the runtime folder
  std::filesystem::path keyFile;         // empty: the user's default key file
  // Where the weather library is looked for; none: the program folder,
  // then the executable's folder.
  std::optional<WeatherLibraryPlace> weatherLibrary;
  std::uint16_t relayPort = 7979;        // the MiniView relay's local listener
};

class TorvaskProgram {
 public:
  explicit TorvaskProgram(TorvaskProgramDeps deps);

  // Creates the windows and runs the start-up; false when another instance runs.
  bool Create();

  AppContext& context() { return ctx_; }
  TorvaskApp& app() { return *app_; }
  TrafficShell& traffic() { return traffic_; }
  SettingsShell& settings() { return *settings_; }
  ColourTables& colourTables() { return colourTables_; }
  RadarAssembly& radar() { return *radar_; }
  const radar_frame::LabelLayout& labelLayout() const { return labelLayout_; }
  // The links between the parts, as the program has made them.
  ShellEnv& env() { return env_; }
  ShellToolHooks& toolHooks() { return toolHooks_; }

 private:
  // The links that need the windows, made once they all exist.
  void LinkWindows();
  // Throws std::logic_error naming every link that is not made.
  void RequireLinks() const;
  // Reads once every control that the frames and the ticks read by name:
  // the name of a missing one, or nothing.
  std::vector<std::string> UnreadableControls() const;
  // Frame switches kept in the Configuration window, the label editor, the
  // control window and the stack list windows.
  void ReadOtherWindows(radar_frame::FrameGlobals& g) const;
  void RegisterRadarToolWindows();

  TorvaskProgramDeps deps_;
  // skarnel-logs/skarnel-error.log and standard error: what fails in a tick
  // or a frame once the program runs.
  FaultLog faults_;
  // Owns the rule that places every window when it is shown; outlives them.
  QObject windowPlacement_;
  AppContext ctx_;
  ShellEnv env_;
  TrafficShell traffic_;
  ColourTables colourTables_ = DefaultColourTables();
  std::unique_ptr<SettingsShell> settings_;
  std::unique_ptr<ProgramWeather> weather_;
  std::unique_ptr<RadarAssembly> radar_;
  ShellToolHooks toolHooks_;
  // What the tool windows share: the console's lists and the radar
  // windows; and the list pass of every tick.
  ConsoleLists consoleLists_;
  std::unique_ptr<AssemblyRadarActions> radarActions_;
  std::unique_ptr<DisplayFlightLists> flightLists_;
  // The label layout the editor edits and every frame composes from.
  radar_frame::LabelLayout labelLayout_;
  std::unique_ptr<TorvaskApp> app_;
};

// Builds the production environment, creates the windows and runs the
// message loop until the main window closes. The exit code of the program.
// PrepareSharedOpenGL() must have run before the QApplication was made.
int RunTorvask(QApplication& app);

}  // namespace torvask
