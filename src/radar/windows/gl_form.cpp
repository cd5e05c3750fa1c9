/*
 * Sets up the radar window and runs its redraw cycle. The view timer compares the view with its
 * targets, takes them over when they differ and asks for a frame; DrawScene holds that timer while
 * the panel draws. Grid and map lists are compiled in the shared context and kept in one shared
 * set, which both windows read. A window whose context cannot share falls back to drawing glyphs
 * without lists.
 */
#include "radar/windows/gl_form.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QOpenGLContext>

#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/shared_lists.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/settings_controls.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr const char* kCaption = "Skarnel Tavrix Edition";
constexpr const char* kSharingError = "Sharing error on display list";

// The sharing error is told once, whichever window meets it.
bool sharingErrorShown = false;

std::string GlString(GLenum name) {
  // glGetString returns null without a current context or for a name it rejects, and a std::string
  // must not be built from null.
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? std::string(s) : std::string();
}

}  // namespace

GlobeView TGLForm::SavedView;

// The panel is created before env_ and canvas_ are constructed, so its constructor must not use
// either through the window it receives.
TGLForm::TGLForm(const QString& objectName, const QString& caption, RadarWindowEnv env)
    : RadarWindow(objectName, caption), pnradar(new RadarPanel(*this)), env_(std::move(env)) {
  picturePanel = pnradar;
  connect(Timer1, &QTimer::timeout, this, &TGLForm::Timer1Timer);
  buildWeatherStation();
  cbfreeze = NewControl<CheckBox>(this, radar_control::cbfreeze);
  cbworld = NewControl<CheckBox>(this, radar_control::cbworld, "Show globe");
  buildPanels();
  // Every control the settings address exists now: none may be made up.
  setProperty(kAcceptsStandIns, false);
  installKeyPreview();
  FormCreate();
}

TGLForm::~TGLForm() = default;

void TGLForm::FormCreate() {
  CentreMarkOff = true;
  // Must run before the shared lists are copied into the canvas, which would otherwise take them
  // over unfilled.
  EnsureFontAndGlyphLists();
  canvas_.setLists(SharedRadarLists().draw);
  // Without glyph rows in the shared lists, the canvas gets the same fallback as in
  // panelInitialised.
  if (!canvas_.lists().glyphRows) canvas_.setLists({0, 0, 0, 0, &SymbolGlyphs()});
  PickedFlight2 = PickedFlight = FollowedFlight = -1;
  MetarText.clear();
  TafText.clear();
  ShortTafText.clear();
  DragMode = false;
  AisVectorDivisor = 6.0f;
  SeparationMode = 0;
  StackBoxName = {"Stack1", "Stack2", "Stack3", "Stack4"};
  // AltitudeText shows this limit as 36000.0 km.
  MaxViewDist = 42372.5f;
  PanRefDist = 6373.0f;
  PanScale = 7000.0f;
  QCoreApplication::processEvents();
  // Tested after processEvents, because an event handled there may have set quitting. Missing
  // flags count as not quitting.
  if (!env_.flags || !env_.flags->quitting) Timer1->start();
}

void TGLForm::panelInitialised(bool sharing) {
  if (sharing) return;
  // Without the shared lists the window draws glyphs bit by bit and no texts.
  canvas_.setLists({0, 0, 0, 0, &SymbolGlyphs()});
  // The flag is set before the message, so a second window that gets here while the box is open
  // stays quiet.
  if (!sharingErrorShown) {
    sharingErrorShown = true;
    showMessage(kSharingError);
  }
}

void TGLForm::disableGlobe() {
  cbworld->setChecked(false);
  cbworld->setEnabled(false);
}

void TGLForm::showMessage(const std::string& text) {
  if (!env_.dialogs) return;
  MessageBoxRequest request;
  request.text = text;
  request.caption = kCaption;
  env_.dialogs->messageBox(request);
}

void TGLForm::DrawScene() {
  if (env_.flags && env_.flags->settingsbusy) return;
  // With the timer stopped, no tick can ask for another frame during this one, and its interval
  // counts anew from the end of the drawing.
  Timer1->stop();
  pnradar->drawNow();
  if (!env_.flags || !env_.flags->quitting) Timer1->start();
}

void TGLForm::Timer1Timer() {
  // Exact comparison of floats works here because the view is copied from the targets: they agree
  // until someone writes either side.
  if (TargetLon == ViewLon && TargetLat == ViewLat && TargetDist == ViewDist) return;
  ViewLon = TargetLon;
  ViewLat = TargetLat;
  ViewDist = TargetDist;
  DrawScene();
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// arguments.
void TGLForm::SaveView() { torvask::SaveView(*this, SavedView); }

void TGLForm::RestoreView() {
  // When no view is restored, the picked and followed flights stay; otherwise both are dropped.
  if (!torvask::RestoreView(*this, SavedView)) return;
  PickedFlight = -1;
  FollowedFlight = -1;
}

void TGLForm::getOpenGL(TOpenGL& info) {
  SharedContextScope scope;
  if (!scope.ok()) {
    info = {};
    return;
  }
  info.vendor = GlString(GL_VENDOR);
  info.renderer = GlString(GL_RENDERER);
  info.version = GlString(GL_VERSION);
  info.extensions = GlString(GL_EXTENSIONS);
}

void TGLForm::BuildGridList() {
  SharedContextScope scope;
  // Without a context the grid list already in the shared set stays in use.
  if (!scope.ok()) return;
  GlCanvas canvas(SharedRadarLists().draw);
  SharedRadarLists().maps.grid = torvask::BuildGridList(canvas);
}

void TGLForm::LoadMapFolders(bool firstTime, const std::vector<std::string>& checkedFolders) {
  SharedContextScope scope;
  if (!scope.ok()) return;
  RadarSharedLists& shared = SharedRadarLists();
  GlCanvas canvas(shared.draw);
  MapLoadHooks hooks;
  hooks.status = env_.splashStatus;
  // Events handled during a load may paint a window and make its context current. The shared one
  // must be current again before loading goes on, or the next lists would be compiled in the wrong
  // context.
  hooks.processMessages = [&scope] {
    QCoreApplication::processEvents();
    scope.reacquire();
  };
  hooks.memoryError = [this](const std::string& text) { showMessage(text); };
  torvask::LoadMapFolders(canvas, shared.maps, firstTime, env_.programFolder, checkedFolders,
                   shared.waypointnames, hooks);
}

const MapDisplayLists& TGLForm::mapLists() const { return SharedRadarLists().maps; }

const WaypointNameTable& TGLForm::waypointnames() const { return SharedRadarLists().waypointnames; }

radar_frame::StackBoxes TGLForm::stackBoxes() const {
  // Bounds that are unset go through as -9999, so the reader of the boxes has to check for that
  // value.
  const float north[] = {StackNorth1, StackNorth2, StackNorth3, StackNorth4};
  const float south[] = {StackSouth1, StackSouth2, StackSouth3, StackSouth4};
  const float east[] = {StackEast1, StackEast2, StackEast3, StackEast4};
  const float west[] = {StackWest1, StackWest2, StackWest3, StackWest4};
  radar_frame::StackBoxes boxes;
  for (std::size_t k = 0; k < boxes.size(); ++k)
    boxes[k] = {StackBoxName[k], north[k], south[k], east[k], west[k]};
  return boxes;
}

QString TGLForm::stackName(int box) const {
  return ToQString(StackBoxName[static_cast<std::size_t>(box)]);
}

// box runs from 0 to 3 and is not checked; the property StackName1 is box 0.
void TGLForm::setStackName(int box, const QString& name) {
  StackBoxName[static_cast<std::size_t>(box)] = FromQString(name);
}

}  // namespace torvask
