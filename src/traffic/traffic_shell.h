#pragma once
// What the program shell asks of the traffic core: the tables at start-up,
// the feed tick on the main window's timer and the last ageing at shut-down.
#include <QTimer>
#include <filesystem>
#include <memory>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "traffic/app_hooks.h"
#include "traffic/feed_tick.h"
#include "traffic/traffic_core.h"

class TrafficShell : public ShellTraffic, private RadarHooks {
 public:
  TrafficShell(const Clock& clock, std::filesystem::path programFolder,
               std::unique_ptr<HttpClient> http);

  void resetTables() override;
  void loadCountries() override;
  void feedTick() override;
  void expireAll() override;

  TrafficCore& core() { return core_; }
  Feed& feed() { return feed_; }

 private:
  // Until the radar windows draw, the shell only runs the data LED timer.
  void armLedTimer() override;

  TrafficCore core_;
  std::unique_ptr<HttpClient> http_;
  Feed feed_;
  QTimer ledTimer_;
};
