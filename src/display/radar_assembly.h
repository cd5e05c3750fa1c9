#pragma once
// The two radar windows as the rest of the program sees them: the shell's
// start-up calls (map-folder lists, grid and map display lists), the traffic
// core's calls (frames after each poll, caches, picks) and the source of
// everything a frame reads besides the window's own fields.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "radar/frame/label_pass.h"
#include "radar/windows/frame_hookup.h"
#include "radar/windows/gl_form.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/core/traffic_hooks.h"

class Dialogs;

namespace torvask {

class TForm1;
class TrafficShell;
struct AppContext;
struct SettingsGlobals;

struct RadarAssemblyDeps {
  AppContext* ctx = nullptr;
  TrafficShell* traffic = nullptr;
  ColourTables* colours = nullptr;  // the radar windows' colour editor changes them
  const SettingsGlobals* globals = nullptr;
  const Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  FaultLog* faults = nullptr;  // where a failing frame is written
  std::filesystem::path programFolder;
  std::function<void(const std::string&)> splashStatus;
  // The program-wide switches that live in other windows (server boxes,
  // label editor boxes); called at the start of every frame.
  std::function<void(radar_frame::FrameGlobals&)> otherWindows;
  // The main window's weather refresh, for the windows' weather stations.
  std::function<void()> armWeatherRefresh;
  std::function<void()> runWeatherRefresh;
  // The list windows' colours applied anew after a colour change, and the
  // search string editor for a user colour line (false when cancelled).
  std::function<void()> applyListColours;
  std::function<bool(ColorValue& colour, std::string& text)> editUserLine;
  // The main tool-bar window, once it exists.
  std::function<TForm1*()> mainWindow;
};


class RadarAssembly : public ShellRadar,
                      public RadarHooks,
                      private radar_frame::StandingFrameSource {
 public:
  explicit RadarAssembly(RadarAssemblyDeps deps);
  ~RadarAssembly() override;

  // The window factory the shell creates both radar windows with; each
  // window draws its frames from this object, which must outlive them.
  std::unique_ptr<RadarWindow> makeWindow(const QString& objectName, const QString& caption);
  // The window with the tag (1 or 2); null before it exists.
  TGLForm* window(int tag) const;
  radar_frame::RadarCaches& cachesOf(int tag);
  const radar_frame::RadarCaches& cachesOf(int tag) const { return windowCaches(tag); }
  // The later aircraft passes of window `tag`, once there are any.
  using StandingFrameSource::setPasses;

  // ShellRadar
  void listMapFolders(const std::filesystem::path& appdir, const std::string& mask) override;
  void buildGridList() override;
  // The world picture of skarnel-img as the globe's texture and its list;
  // without a usable picture "Show globe" is greyed out in both windows.
  void initTexture() override;
  void loadMapFolders() override;

  // RadarHooks
  bool windowVisible(int tag) const override;
  void drawScene(int tag, const FlightTable& table) override;
  void clearRaster(int index) override;
  void clearFollowed() override;
  void flightDropped(int index) override;
  void setUserColored(int index, bool colored) override;
  void setFlightColour(int tag, int index, const ColorTriple& colour) override;
  void setWindowUserColored(int tag, int index, bool colored) override;
  int labelPosSource(int tag, int index) const override;
  void setLabelPosSource(int tag, int index, int source) override;
  void setPickedFlight(int index) override;
  void placeLabelByTrack(int tag, int index, const std::string& track) override;
  void fromRadar(int index, int tag, float lat, float lon, float ringLat, float ringLon) override;
  // The data LED `ALed1` of both windows, and the one-shot timer that puts
  // it out.
  void setDataLed(bool on) override;
  void armLedTimer() override;

  // The aircraft table's ring centres from the ring centre each window's
  // frame reads; a window without one keeps its entries.
  void takeRingCentres();

  // The names of the calls, its own and its windows', that nothing has set,
  // and of a radar window that the shell did not make through makeWindow.
  std::vector<std::string> unsetLinks() const;

 private:
  // Each frame first takes the window's control states and fields from the
  // window, and the globals from the settings and the other windows.
  radar_frame::RadarControls controls(const TGLForm& form) override;
  radar_frame::RadarWindowFields fields(const TGLForm& form) override;
  radar_frame::FrameGlobals globals() override;

  RadarAssemblyDeps deps_;
  QTimer ledTimer_;
  std::vector<QPointer<TGLForm>> windows_;  // in creation order; tags are set afterwards
  // Labels, stack list, flight strip and read-out of window 1 and 2.
  radar_frame::AircraftOverlayPasses overlay1_, overlay2_;
};

}  // namespace torvask
