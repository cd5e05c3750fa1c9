/*
 * Reloads the weather texts of two radar windows, one blocking request after another, and sets the
 * timer for the next run. Timer2Timer decides what is due, LoadWeather checks one window's station
 * and TAF box, and load shows a placeholder, fetches and shows the result. A run counter and a
 * running flag carry over between calls.
 */
#include "tools/core/weather_refresh.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace torvask {

namespace {

constexpr int kCycleRuns = 6;  // the TAF comes with the first of every six runs
constexpr std::int64_t kMsPerMinute = 60000;

}  // namespace

std::optional<int> WeatherTimerIntervalMs(int minutes) {
  // A timer of 0 ms would fire at every idle moment and ask the server
  // without pause.
  if (minutes <= 0) return std::nullopt;
  constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
  // Multiplied in 64 bits: 35792 minutes are 2147520000 ms, beyond a 32-bit int, and are cut to
  // the limit.
  const std::int64_t ms = std::int64_t{minutes} * kMsPerMinute;
  return static_cast<int>(ms < kLargest ? ms : kLargest);
}

WeatherRefresh::WeatherRefresh(WeatherRefreshHost& host, WeatherTextSource fetch)
    : host_(host), fetch_(std::move(fetch)) {}

void WeatherRefresh::Timer2Timer() {
  if (running_) return;
  running_ = true;
  // The destructor clears the flag on the early return for quitting too; left set, it would block
  // later runs.
  struct Finished {
    bool& running;
    ~Finished() { running = false; }
  } finished{running_};

  host_.stopTimer();
  const bool withTaf = metarcycle_ == 0;
  for (int tag : {1, 2})
    if (const WeatherWindow* window = host_.weatherWindow(tag); window && window->autoChecked())
      LoadWeather(tag, withTaf);
  if (host_.autoQnhChecked()) host_.autoQnh();
  // Runs count from 0 to 5 and wrap, even when no window was loaded.
  if (++metarcycle_ >= kCycleRuns) metarcycle_ = 0;
  if (host_.quitting()) return;
  if (const std::optional<int> ms = WeatherTimerIntervalMs(host_.intervalMinutes()))
    host_.startTimer(*ms);
}

void WeatherRefresh::LoadWeather(int tag, bool withTaf) {
  WeatherWindow* window = host_.weatherWindow(tag);
  if (!window) return;
  if (const std::string station = window->station(); !station.empty())
    load(*window, station, kMetarKind);
  // Box and station are read anew, since messages handled during the METAR load may have changed
  // them.
  if (!withTaf || !window->tafChecked()) return;
  if (const std::string station = window->station(); !station.empty())
    load(*window, station, kTafKind);
}

void WeatherRefresh::load(WeatherWindow& window, const std::string& station, const char* kind) {
  const bool metar = std::string_view(kind) == kMetarKind;
  const std::string loading = metar ? "Loading METAR..." : "Loading TAF...";
  const auto show = [&](const std::string& text) {
    if (metar) window.setMetarText(text);
    else window.setTafText(text);
  };
  if (host_.splashVisible()) host_.setSplashStatus(loading + " " + station);
  show(loading);
  window.drawScene();
  host_.processMessages();
  show(fetch_ ? fetch_(kind, station) : std::string());
}

}  // namespace torvask
