#pragma once
// What the program shell asks of the traffic core: the tables at start-up,
// the feed tick on the main window's timer and the last ageing at shut-down.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault_log.h"
#include "platform/http_client.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/core/feed_tick.h"
#include "traffic/core/traffic_core.h"

namespace torvask {

class TForm11;

class TrafficShell : public ShellTraffic {
 public:
  // A step of a tick that fails is written to `faults`, which must outlive
  // the shell.
  TrafficShell(const Clock& clock, std::filesystem::path programFolder,
               std::unique_ptr<HttpClient> http, FaultLog& faults);

  void resetTables() override;
  void loadCountries() override;
  // Never throws: what fails is written to the fault log and the tick goes
  // on with its next step.
  void feedTick() override;
  void expireAll() override;
  NoPositionLog* noPositionLog() override { return &core_.noposLog; }

  // Reads the decoder server rows and the parser options of the
  // Configuration window before each tick, so a change there takes effect
  // at the next poll.
  using ConfigReader =
      std::function<void(std::array<FeedServer, kFeedServers>& servers, ParseOptions& parse)>;
  void setConfigReader(ConfigReader reader) { configReader_ = std::move(reader); }

  // The radar windows' side of the core: their frames, caches, picks and
  // data LEDs. The core calls them directly; they must outlive it.
  void setRadarWindows(RadarHooks& radar);

  // The names of the links that the assembly must make and has not made.
  std::vector<std::string> missingLinks() const;

  TrafficCore& core() { return core_; }
  Feed& feed() { return feed_; }
  // The program's HTTP client, which other requests of the GUI thread share.
  HttpClient& http() { return *http_; }
  // Where what fails in a tick is written; the tools around the core write
  // what the user must learn there too.
  FaultLog& faults() { return faults_; }

 private:
  TrafficCore core_;
  std::unique_ptr<HttpClient> http_;
  Feed feed_;
  ConfigReader configReader_;
  FaultLog& faults_;
};

// The feed takes its server rows and QNH values from the Configuration
// window, and may take more parser options (`more`) from other windows.
void ReadFeedSettingsFrom(TrafficShell& traffic, const TForm11& config,
                          std::function<void(ParseOptions&)> more = {});

}  // namespace torvask
