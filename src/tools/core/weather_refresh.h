#pragma once
// The weather refresh of the radar windows: the main window's weather timer
// reloads the METAR (and on every sixth run the TAF) of each window whose
// "Auto" box is checked, runs the Configuration window's Auto QNH when it is
// on, and re-arms itself with the settings' interval.
//
// Everything runs on the GUI thread. A run blocks for each request; before
// each request the window shows "Loading ..." and waiting messages run, so
// a "Reload" click or a timer event can arrive inside a run: such a nested
// run returns at once.
#include <optional>
#include <string>

#include "tools/core/weather_binding.h"

namespace torvask {

// What the refresh reads and writes of one radar window.
class WeatherWindow {
 public:
  virtual ~WeatherWindow() = default;
  virtual std::string station() const = 0;  // `edicao`
  virtual bool autoChecked() const = 0;     // `cbmetauto`
  virtual bool tafChecked() const = 0;      // `cbtaf`
  virtual void setMetarText(const std::string& text) = 0;
  virtual void setTafText(const std::string& text) = 0;
  // Redraws the picture now.
  virtual void drawScene() = 0;
};

// The rest of the program as the refresh sees it.
class WeatherRefreshHost {
 public:
  virtual ~WeatherRefreshHost() = default;
  // Radar window 1 or 2; null when it does not exist.
  virtual WeatherWindow* weatherWindow(int tag) = 0;
  virtual bool splashVisible() const = 0;
  virtual void setSplashStatus(const std::string& text) = 0;
  virtual void processMessages() = 0;
  // The Configuration window's "Auto QNH" box, and its Auto QNH.
  virtual bool autoQnhChecked() const = 0;
  virtual void autoQnh() = 0;
  // The main window's weather timer.
  virtual void stopTimer() = 0;
  virtual void startTimer(int intervalMs) = 0;
  virtual bool quitting() const = 0;
  virtual int intervalMinutes() const = 0;  // [metar] interval
};

// The timer interval for an interval in minutes: none (timer off) for 0 or
// less, else the minutes in milliseconds, at most the largest interval a
// timer takes (2^31 - 1 ms, reached above 35791 minutes).
std::optional<int> WeatherTimerIntervalMs(int minutes);

class WeatherRefresh {
 public:
  WeatherRefresh(WeatherRefreshHost& host, WeatherTextSource fetch);

  // One run of the weather timer (also "Reload").
  void Timer2Timer();
  // The METAR of window `tag` and, when asked and its "TAF" box is checked,
  // its TAF; nothing for an empty station.
  void LoadWeather(int tag, bool withTaf);

  // Which of six runs comes next; the TAF is loaded on run 0.
  int metarcycle() const { return metarcycle_; }

 private:
  void load(WeatherWindow& window, const std::string& station, const char* kind);

  WeatherRefreshHost& host_;
  WeatherTextSource fetch_;
  int metarcycle_ = 0;
  bool running_ = false;
};

}  // namespace torvask
