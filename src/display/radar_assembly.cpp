/*
 * Joins the radar windows to the traffic core and feeds their frames. makeWindow() records each
 * window, and later calls find it by tag or walk the list, skipping windows that are gone. Changes
 * to one aircraft go into the caches of a window tag, guarded by has(index), whether or not that
 * window exists. For a frame, controls(), fields() and globals() first bring the standing inputs
 * up to date and then let the base class return them.
 */
#include "display/radar_assembly.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "display/radar_controls.h"
#include "platform/text_helpers.h"
#include "platform/unset_links.h"
#include "radar/frame/merge_caches.h"
#include "traffic/shell/app_context.h"
#include "traffic/core/map_folders.h"
#include "traffic/settings/control_names.h"
#include "traffic/settings/settings_globals.h"
#include "traffic/shell/traffic_shell.h"
#include "ui/controls.h"

namespace torvask {

using namespace radar_frame;

// The base class is initialised before the members, so it can still read deps; the overlays come
// after the move and must read deps_. The traffic, colours, clock and ctx pointers are
// dereferenced here and must not be null.
RadarAssembly::RadarAssembly(RadarAssemblyDeps deps)
    : StandingFrameSource(deps.traffic->core().table.flights, deps.traffic->core().table.trails,
                          *deps.colours, deps.traffic->feed().state(), *deps.clock),
      deps_(std::move(deps)),
      overlay1_(&deps_.traffic->core().stackList(1)),
      overlay2_(&deps_.traffic->core().stackList(2)) {
  setFlags(&deps_.ctx->flags.settingsbusy, &deps_.ctx->flags.quitting);
  setPasses(1, &overlay1_);
  setPasses(2, &overlay2_);
  ledTimer_.setSingleShot(true);
  ledTimer_.setInterval(kLedOffMs);
  QObject::connect(&ledTimer_, &QTimer::timeout,
                   [this] { deps_.traffic->feed().LedTimerFired(); });
}

RadarAssembly::~RadarAssembly() = default;

// The caller owns the window. This object keeps a QPointer, which turns null when the window is
// destroyed, and the callbacks given to the window capture this object and the traffic core, so
// both must outlive it.
std::unique_ptr<RadarWindow> RadarAssembly::makeWindow(const QString& objectName,
                                                       const QString& caption) {
  RadarWindowEnv env;
  env.flags = &deps_.ctx->flags;
  env.dialogs = deps_.dialogs;
  env.programFolder = deps_.programFolder;
  env.splashStatus = deps_.splashStatus;
  env.armWeatherRefresh = deps_.armWeatherRefresh;
  env.runWeatherRefresh = deps_.runWeatherRefresh;
  env.mainWindow = deps_.mainWindow;
  // Resolved at call time, because the other window may not exist yet.
  env.radarWindow = [this](int tag) { return window(tag); };
  TrafficCore& core = deps_.traffic->core();
  env.flights = &core.table.flights;
  env.caches = [this](int tag) { return &cachesOf(tag); };
  env.table = &core.table;
  env.colours = deps_.colours;
  env.clock = deps_.clock;
  env.applyListColours = deps_.applyListColours;
  env.editUserLine = deps_.editUserLine;
  env.reloadMapFolders = [this] { listMapFolders(deps_.programFolder, "*.*"); };
  env.lookupRoute = [&core](const std::string& callsign, Tflight& entry) {
    return core.routes.LookupRoute(callsign, entry);
  };
  // The password window answers whether the lock may open.
  env.askPassword = [] {
    // exec() blocks in a nested event loop until the dialog closes. Without a dialog of that name
    // the answer is false, so the lock stays shut.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && w->objectName() == window_names::kPassword)
        return dialog->exec() == QDialog::Accepted;
    return false;
  };
  auto form = std::make_unique<TGLForm>(objectName, caption, std::move(env));
  // The fault log is dereferenced here, so deps_.faults must be set before the first window is
  // made.
  InstallDrawScene(*form, *this, *deps_.faults);
  windows_.push_back(form.get());
  return form;
}

// Call it once the windows carry their tags: an untagged window is not found and is listed as not
// made. A link a window reports as x appears as "radar window 2 x".
std::vector<std::string> RadarAssembly::unsetLinks() const {
  const RadarAssemblyDeps& d = deps_;
  std::vector<std::string> unset =
      UnsetLinks("RadarAssemblyDeps", {{"splashStatus", bool(d.splashStatus)},
                                       {"otherWindows", bool(d.otherWindows)},
                                       {"armWeatherRefresh", bool(d.armWeatherRefresh)},
                                       {"runWeatherRefresh", bool(d.runWeatherRefresh)},
                                       {"applyListColours", bool(d.applyListColours)},
                                       {"editUserLine", bool(d.editUserLine)},
                                       {"mainWindow", bool(d.mainWindow)}});
  for (int tag : {1, 2}) {
    const TGLForm* form = window(tag);
    if (!form) {
      unset.push_back("radar window " + std::to_string(tag) + " (ShellEnv::makeRadarWindow)");
      continue;
    }
    for (const std::string& call : form->unsetLinks())
      unset.push_back("radar window " + std::to_string(tag) + " " + call);
  }
  return unset;
}

// Tags are compared on every call instead of being stored in windows_, since they are assigned
// after makeWindow() returns. Until then a new window cannot be found by its number.
TGLForm* RadarAssembly::window(int tag) const {
  for (const QPointer<TGLForm>& w : windows_)
    if (w && w->Tag == tag) return w;
  return nullptr;
}

RadarCaches& RadarAssembly::cachesOf(int tag) { return windowCaches(tag); }

// Start-up

void RadarAssembly::listMapFolders(const std::filesystem::path& appdir, const std::string& mask) {
  const std::vector<std::string> folders = ListMapFolders(appdir, mask);
  for (const QPointer<TGLForm>& w : windows_)
    if (w) w->setMapFolders(folders);
}

void RadarAssembly::buildGridList() {
  // The lists are shared: compiling them once, on window 1, serves both.
  if (TGLForm* form = window(1)) form->BuildGridList();
}

void RadarAssembly::loadMapFolders() {
  // The folders checked in window 1 alone decide what is loaded; the checks of window 2 are not
  // read here.
  if (TGLForm* form = window(1)) form->LoadMapFolders(true, form->checkedMapFolders());
}

// Traffic core

bool RadarAssembly::windowVisible(int tag) const {
  const TGLForm* form = window(tag);
  return form && form->isVisible();
}

void RadarAssembly::drawScene(int tag, const FlightTable&) {
  // The frame reads the table through this object's source; the window
  // stops and restarts its own view timer.
  if (TGLForm* form = window(tag)) form->DrawScene();
}

void RadarAssembly::setDataLed(bool on) {
  for (const QPointer<TGLForm>& w : windows_) {
    if (!w) continue;
    QLabel& led = RequireControl<QLabel>(w, "ALed1");
    led.setStyleSheet(on ? QStringLiteral("border-radius: 6px; background: #00FF00;")
                         : QStringLiteral("border-radius: 6px; background: #303030;"));
    // The property holds the LED state itself, so it can be queried without comparing style
    // sheets.
    led.setProperty("ledOn", on);
  }
}

// Starting a running single-shot timer restarts it, so with repeated calls the timeout comes
// kLedOffMs after the last one.
void RadarAssembly::armLedTimer() { ledTimer_.start(); }

void RadarAssembly::clearRaster(int index) {
  // The caches belong to this object, not to the windows, so both are cleared even when a window
  // is missing.
  for (int tag : {1, 2}) cachesOf(tag).clearRaster(index);
}

void RadarAssembly::clearFollowed() {
  for (const QPointer<TGLForm>& w : windows_)
    if (w) w->FollowedFlight = -1;
}

// Removes every reference to the aircraft's index. If 7 is dropped, a FollowedFlight of 7 becomes
// -1 while a PickedFlight of 3 stays. A reference left behind would point at whatever the table
// holds at that index next.
void RadarAssembly::flightDropped(int index) {
  for (const QPointer<TGLForm>& w : windows_) {
    if (!w) continue;
    for (int* pick : {&w->PickedFlight2, &w->FollowedFlight, &w->PickedFlight})
      if (*pick == index) *pick = -1;
  }
  clearRaster(index);
}

// Marks the aircraft in both windows' caches, while setWindowUserColored() changes one. An index
// without a cache entry is ignored, as in the other cache setters.
void RadarAssembly::setUserColored(int index, bool colored) {
  for (int tag : {1, 2})
    if (RadarCaches& c = cachesOf(tag); c.has(index)) c.UserColored[std::size_t(index)] = colored;
}

void RadarAssembly::setFlightColour(int tag, int index, const ColorTriple& colour) {
  if (RadarCaches& c = cachesOf(tag); c.has(index)) c.FlightColor[std::size_t(index)] = colour;
}

void RadarAssembly::setWindowUserColored(int tag, int index, bool colored) {
  if (RadarCaches& c = cachesOf(tag); c.has(index)) c.UserColored[std::size_t(index)] = colored;
}

int RadarAssembly::labelPosSource(int tag, int index) const {
  const RadarCaches& c = windowCaches(tag);
  // An aircraft without a cache entry counts as having its label at the default position.
  return c.has(index) ? c.LabelPosSource[std::size_t(index)] : kLabelDefaultPos;
}

void RadarAssembly::setLabelPosSource(int tag, int index, int source) {
  RadarCaches& c = cachesOf(tag);
  if (c.has(index)) c.LabelPosSource[std::size_t(index)] = source;
}

void RadarAssembly::setPickedFlight(int index) {
  for (const QPointer<TGLForm>& w : windows_)
    if (w) w->PickedFlight = index;
}

// Position and source come from one lookup and are stored together, so they cannot disagree. The
// window's own default position goes into the lookup, or 0 when the window does not exist.
void RadarAssembly::placeLabelByTrack(int tag, int index, const std::string& track) {
  RadarCaches& c = cachesOf(tag);
  if (!c.has(index)) return;
  const TGLForm* form = window(tag);
  const LabelPlace place = LabelPosOfTrack(track, form ? form->DefaultLabelPos : 0);
  c.LabelPos[std::size_t(index)] = place.pos;
  c.LabelPosSource[std::size_t(index)] = place.source;
}

void RadarAssembly::fromRadar(int index, int tag, float lat, float lon, float ringLat,
                              float ringLon) {
  FromRadar(cachesOf(tag), index, lat, lon, ringLat, ringLon);
}

void RadarAssembly::takeRingCentres() {
  // Each window's ring centre handler sets its texts and the table's entries.
  for (int tag : {1, 2})
    if (TGLForm* form = window(tag)) form->cblat0Change();
}

// Frame source

RadarControls RadarAssembly::controls(const TGLForm& form) {
  // The stored controls must be replaced before the base class is asked, or the frame would get
  // those of the previous one. The tag selects the store, so it must be set before the first
  // frame.
  windowControls(form.Tag) = ReadRadarControls(form);
  return StandingFrameSource::controls(form);
}

RadarWindowFields RadarAssembly::fields(const TGLForm& form) {
  RadarWindowFields& f = windowFields(form.Tag);
  f.OutlineLayer = form.OutlineLayer;
  f.WxMode = form.WeatherBoxMode;
  // The ring centre is taken only as a pair: if either text is empty, both stored values stay, so
  // a latitude never meets a longitude from another centre.
  if (!form.RingLat.empty() && !form.RingLon.empty()) {
    f.RingLat = form.RingLat;
    f.RingLon = form.RingLon;
  }
  return StandingFrameSource::fields(form);
}

// Overwrites single fields of the standing globals, so a value set once elsewhere, such as the
// textureList from initTexture(), is not reset here.
FrameGlobals RadarAssembly::globals() {
  FrameGlobals& g = frameGlobals();
  if (deps_.globals) {
    g.screensolid = deps_.globals->screensolid;
    g.autoheightdist = deps_.globals->autoheightdist;
    g.maxvratenocolorchange = deps_.globals->maxvratenocolorchange;
  }
  if (deps_.ctx) g.unlocked = deps_.ctx->flags.unlocked;
  // Runs after the settings are copied, so whatever it writes takes precedence.
  if (deps_.otherWindows) deps_.otherWindows(g);
  return StandingFrameSource::globals();
}

}  // namespace torvask
