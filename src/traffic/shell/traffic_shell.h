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
#include "traffic/shell/app_hooks.h"
#include "traffic/core/feed_tick.h"
#include "traffic/core/traffic_core.h"

namespace torvask {

class TForm11;

class TrafficShell : public ShellTraffic, private RadarHooks {
 public:
  TrafficShell(const Clock& clock, std::filesystem::path programFolder,
               std::unique_ptr<HttpClient> http);

  void resetTables() override;
  void loadCountries() override;
  void feedTick() override;
  void expireAll() override;
  NoPositionLog* noPositionLog() override { return &core_.noposLog; }

  // Reads the decoder server rows and the QNH values of the Configuration
  // window before each tick, so a change there takes effect at the next poll.
  using ConfigReader =
      std::function<void(std::array<FeedServer, kFeedServers>& servers, ParseOptions& parse)>;
  void setConfigReader(ConfigReader reader) { configReader_ = std::move(reader); }

  // The radar windows' side of the core: their frames, caches and picks.
  // Null (the default) leaves only the data LED timer.
  void setRadarWindows(RadarHooks* radar) { radar_ = radar; }

  TrafficCore& core() { return core_; }
  Feed& feed() { return feed_; }
  // The program's HTTP client, which other requests of the GUI thread share.
  HttpClient& http() { return *http_; }

 private:
  RadarHooks& radar() const { return radar_ ? *radar_ : NullRadarHooks(); }
  // Everything but the LED timer goes to the radar windows.
  bool windowVisible(int tag) const override { return radar().windowVisible(tag); }
  void clearRaster(int index) override { radar().clearRaster(index); }
  void clearFollowed() override { radar().clearFollowed(); }
  void flightDropped(int index) override { radar().flightDropped(index); }
  void setUserColored(int index, bool colored) override { radar().setUserColored(index, colored); }
  int labelPosSource(int tag, int index) const override { return radar().labelPosSource(tag, index); }
  void setLabelPosSource(int tag, int index, int source) override {
    radar().setLabelPosSource(tag, index, source);
  }
  void placeLabelByTrack(int tag, int index, const std::string& track) override {
    radar().placeLabelByTrack(tag, index, track);
  }
  void fromRadar(int index, int tag, float lat, float lon, float ringLat, float ringLon) override {
    radar().fromRadar(index, tag, lat, lon, ringLat, ringLon);
  }
  void setPickedFlight(int index) override { radar().setPickedFlight(index); }
  void drawScene(int tag, const FlightTable& table) override { radar().drawScene(tag, table); }
  void setDataLed(bool on) override { radar().setDataLed(on); }
  void armLedTimer() override;

  TrafficCore core_;
  std::unique_ptr<HttpClient> http_;
  Feed feed_;
  QTimer ledTimer_;
  ConfigReader configReader_;
  RadarHooks* radar_ = nullptr;
};

// The feed takes its server rows and QNH values from the Configuration
// window, and may take more parser options (`more`) from other windows.
void ReadFeedSettingsFrom(TrafficShell& traffic, const TForm11& config,
                          std::function<void(ParseOptions&)> more = {});

}  // namespace torvask
