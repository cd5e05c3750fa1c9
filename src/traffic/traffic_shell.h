#pragma once
// What the program shell asks of the traffic core: the tables at start-up,
// the feed tick on the main window's timer and the last ageing at shut-down.
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "traffic/app_hooks.h"
#include "traffic/feed_tick.h"
#include "traffic/traffic_core.h"

class TForm11;

class TrafficShell : public ShellTraffic, private RadarHooks {
 public:
  TrafficShell(const Clock& clock, std::filesystem::path programFolder,
               std::unique_ptr<HttpClient> http);

  void resetTables() override;
  void loadCountries() override;
  void feedTick() override;
  void expireAll() override;

  // Reads the decoder server rows and the QNH values of the Configuration
  // window before each tick, so a change there takes effect at the next poll.
  using ConfigReader =
      std::function<void(std::array<FeedServer, kFeedServers>& servers, ParseOptions& parse)>;
  void setConfigReader(ConfigReader reader) { configReader_ = std::move(reader); }

  TrafficCore& core() { return core_; }
  Feed& feed() { return feed_; }

 private:
  // Until the radar windows draw, the shell only runs the data LED timer.
  void armLedTimer() override;

  TrafficCore core_;
  std::unique_ptr<HttpClient> http_;
  Feed feed_;
  QTimer ledTimer_;
  ConfigReader configReader_;
};

// The feed takes its server rows and QNH values from the Configuration window.
void ReadFeedSettingsFrom(TrafficShell& traffic, const TForm11& config);
