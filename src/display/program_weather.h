#pragma once
// The weather of the running program: the weather refresh behind the main
// window's weather timer, working on the radar windows' weather stations
// and texts, the splash and the Configuration window's Auto QNH; and the
// weather library binding that the refresh and Auto QNH fetch through.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "tools/core/weather_binding.h"
#include "tools/core/weather_refresh.h"

namespace torvask {

struct AppFlags;
struct SettingsGlobals;
class ShellToolHooks;
class TForm1;
class TForm11;
class TGLForm;
class TorvaskApp;

struct ProgramWeatherDeps {
  const SettingsGlobals* globals = nullptr;  // interval, short symbols
  const AppFlags* flags = nullptr;           // quitting
  std::function<TorvaskApp*()> app;          // the shell's windows, once made
  std::function<TGLForm*(int tag)> radarWindow;
  WeatherLibraryPlace library;
};

class ProgramWeather : private WeatherRefreshHost {
 public:
  explicit ProgramWeather(ProgramWeatherDeps deps);
  ~ProgramWeather() override;

  // The shell's weather calls: a run of the weather timer, and the reports.
  void wire(ShellToolHooks& hooks);
  // The folded report as the settings ask for it now; empty when none.
  std::string weatherText(const std::string& kind, const std::string& station) const;
  // "Auto" checked in a radar window: the first run follows in two seconds.
  void armTimer();
  // "Reload" in a radar window, and every run of the weather timer.
  void run() { refresh_.Timer2Timer(); }

 private:
  class FormWeather;
  TForm1* mainWindow() const;
  TForm11* configWindow() const;

  WeatherWindow* weatherWindow(int tag) override;
  bool splashVisible() const override;
  void setSplashStatus(const std::string& text) override;
  void processMessages() override;
  bool autoQnhChecked() const override;
  void autoQnh() override;
  void stopTimer() override;
  void startTimer(int intervalMs) override;
  bool quitting() const override;
  int intervalMinutes() const override;

  ProgramWeatherDeps deps_;
  WeatherRefresh refresh_;
  std::array<std::unique_ptr<FormWeather>, 2> windows_;
};

}  // namespace torvask
