// The radar window's pointer: hover, selection, following, labels, routes,
// drag panning, the head-up fields, wheel zoom, centring by double click
// and dragging the window; and the window's show and close rules. The
// rules themselves are plain (radar/input); this file carries them out.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include "platform/dialogs.h"
#include "radar/input/view_steps.h"
#include "radar/windows/gl_form.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/main_window.h"
#include "ui/controls.h"
#include "ui/key_translation.h"

namespace torvask {

namespace {

using namespace radar_input;

// A longer route is cut when it is stored: of 40 characters the first 32 remain.
constexpr std::size_t kRouteCapacity = 32;
constexpr const char* kCloseCaption = "Skarnel";
constexpr const char* kKeepWindow1 = "One radar window must remain visible at any time";
constexpr const char* kKeepWindow2 = "One window must remain visible at any time";

PointerButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return PointerButton::Left;
    case Qt::RightButton: return PointerButton::Right;
    case Qt::MiddleButton: return PointerButton::Middle;
    default: return PointerButton::Other;
  }
}

// Asking for the common button base lets one helper read check boxes and tool bar buttons alike.
bool ButtonChecked(const QWidget& form, const char* name) {
  return RequireControl<QAbstractButton>(&form, name).isChecked();
}

void StartWindowMove(QWidget& window) {
  // The native handle is null until the window has been created on the platform, and then there is
  // nothing to move. After the call the window system carries out the drag.
  if (QWindow* handle = window.windowHandle()) handle->startSystemMove();
}

// A window that is not there (the main window in the radar window's own
// tests) is passed over; a window without the button is a wiring fault.
void SetButtonDown(QWidget* window, const char* name, bool down) {
  if (!window) return;
  if (auto* speed = FindControl<SpeedButton>(window, name))
    speed->setPushedDown(down);
  else
    RequireControl<QAbstractButton>(window, name).setChecked(down);
}

}  // namespace

// --- helpers --------------------------------------------------------------------

QPoint TGLForm::picturePoint(QPointF pos) const {
  // Qt reports positions in logical pixels, while the picture is reckoned in device pixels. At a
  // ratio of 1.5 the point (101, 50) becomes (151, 75), as the fraction is dropped.
  const qreal ratio = pnradar->devicePixelRatioF();
  return {int(pos.x() * ratio), int(pos.y() * ratio)};
}

QSize TGLForm::pictureSize() const {
  // Uses the same ratio as picturePoint, so points and sizes can be compared directly.
  const qreal ratio = pnradar->devicePixelRatioF();
  return {int(pnradar->width() * ratio), int(pnradar->height() * ratio)};
}

radar_frame::RadarCaches* TGLForm::caches() const {
  // The caches are picked by the window's Tag. The result can be null, so callers test it before
  // use.
  return env_.caches ? env_.caches(Tag) : nullptr;
}

// Without shared flags the window counts as unlocked, and quitting() below counts as false.
bool TGLForm::unlocked() const { return !env_.flags || env_.flags->unlocked; }

bool TGLForm::quitting() const { return env_.flags && env_.flags->quitting; }

// --- pointer ----------------------------------------------------------------------

void TGLForm::pnradarMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                               QPointF pos, QPoint screenPos) {
  const QPoint p = picturePoint(pos);
  const QSize size = pictureSize();
  MouseShiftCtrl = modifiers.testFlag(Qt::ControlModifier);
  // Stored before the early return, because pnradarDblClick works from the last position recorded
  // here even if there are no caches or flights yet.
  MouseX = p.x();
  MouseY = p.y();
  radar_frame::RadarCaches* cache = caches();
  if (!cache || !env_.flights) return;
  MoveInput in;
  in.x = p.x(), in.y = p.y(), in.width = size.width(), in.height = size.height();
  in.screenX = screenPos.x(), in.screenY = screenPos.y();
  in.leftOrMiddleHeld = buttons & (Qt::LeftButton | Qt::MiddleButton);
  in.pickedFlight2 = PickedFlight2;
  in.dragMode = DragMode;
  in.usercolorshowonly = ButtonChecked(*this, radar_control::usercolorshowonly);
  in.spbdiamonds = ButtonChecked(*this, radar_control::spbdiamonds);
  in.panCursorX = PanCursorX, in.panCursorY = PanCursorY;
  const MoveOutcome out = PointerMoved(in, *cache, *env_.flights, *this);
  pnradar->setCursor(out.dragCursor ? Qt::SizeAllCursor : Qt::CrossCursor);
  // The new hover target is stored before the frame is drawn, so DrawScene runs with it already in
  // place.
  PickedFlight2 = out.pickedFlight2;
  if (out.redraw) DrawScene();
  // The pan cursor is kept in screen coordinates, unlike MouseX and MouseY, which are picture
  // pixels.
  if (out.setPanCursor) PanCursorX = screenPos.x(), PanCursorY = screenPos.y();
  if (out.pan) {
    // The view timer applies them at its next tick.
    TargetLat = out.targets.lat;
    TargetLon = out.targets.lon;
    TargetDist = out.targets.dist;
  }
}

void TGLForm::pnradarMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               QPointF pos) {
  const QPoint p = picturePoint(pos);
  const QSize size = pictureSize();
  PressInput in;
  in.x = p.x(), in.y = p.y(), in.width = size.width(), in.height = size.height();
  in.button = ButtonOf(button);
  in.shift = ShiftStateOf(modifiers);
  in.pickedFlight2 = PickedFlight2;
  in.followedFlight = FollowedFlight;
  in.unlocked = unlocked();
  // PointerPressed only decides what the press means; the changes to the window are made in
  // carryOut.
  carryOut(PointerPressed(in));
}

// Cases that end in break reach the DrawScene at the bottom; those that return skip it, because
// they change nothing in the picture or leave the drawing to another handler. The drag mode is
// cleared before the switch, so an outcome that also toggles it leaves it on.
void TGLForm::carryOut(const PressOutcome& out) {
  if (out.clearDragMode) DragMode = false;
  radar_frame::RadarCaches* cache = caches();
  const auto flight = std::size_t(out.flight);
  // The sign is tested before the converted index is used, since -1 turned into an unsigned number
  // would be huge. Code below may index the flight list only when this is true.
  const bool knownFlight = out.flight >= 0 && env_.flights && flight < env_.flights->size();
  switch (out.action) {
    case PressAction::None: return;
    case PressAction::MoveWindow: return StartWindowMove(*this);
    case PressAction::ToggleDragMode: DragMode = !DragMode; return;
    case PressAction::FilterKey: return KeyDown(out.key, {});
    case PressAction::ToggleAutoLabel: {
      auto& box = RequireControl<QAbstractButton>(this, radar_control::cbAutoLabel);
      box.setChecked(!box.isChecked());
      break;
    }
    case PressAction::Redraw: break;
    case PressAction::Follow:
      FollowedFlight = PickedFlight = out.flight;
      RequireControl<QAbstractButton>(this, radar_control::cbctrgps).setChecked(false);
      break;
    case PressAction::StepDefaultLabelPos: DefaultLabelPos = NextLabelPos(DefaultLabelPos); break;
    case PressAction::StopFollowing: FollowedFlight = PickedFlight = -1; break;
    case PressAction::StepFlightLabel:
      // This check guards both arrays. The source is marked along with the position, which records
      // that the user placed the label.
      if (cache && cache->has(out.flight)) {
        cache->LabelPosSource[flight] = radar_frame::kLabelPlacedByUser;
        cache->LabelPos[flight] = NextLabelPos(cache->LabelPos[flight]);
      }
      break;
    case PressAction::FetchRoute:
      if (knownFlight && env_.lookupRoute) {
        Tflight& entry = (*env_.flights)[flight];
        entry.route = env_.lookupRoute(entry.callsign, entry).substr(0, kRouteCapacity);
      }
      break;
    case PressAction::StepSeparation: SeparationMode = NextSeparationMode(SeparationMode, true); break;
    case PressAction::Maximise: return showMaximized();
    case PressAction::Normalise: return showNormal();
    case PressAction::AskPassword:
      // A refused or unavailable password prompt ends here, with the lock unchanged and no frame
      // drawn.
      if (!env_.askPassword || !env_.askPassword()) return;
      if (env_.flags) env_.flags->unlocked = true;
      if (TForm1* main = mainWindow()) {
        main->show();
        main->raise();
      }
      break;
    case PressAction::Select:
      // The selection is taken over even when the index is not in the list, so -1 leaves nothing
      // picked; only a flight that exists gets the mark.
      PickedFlight = out.flight;
      if (knownFlight) (*env_.flights)[flight].pickmark = true;
      break;
  }
  DrawScene();
}

void TGLForm::pnradarDblClick() {
  switch (DoubleClickAt(MouseX, MouseY)) {
    case DoubleClickAction::OpenFilter:
      // These are the indexes buildTargetPanel starts the two filter combos with, so this restores
      // the starting filter.
      for (const auto& [name, index] : {std::pair{radar_control::cbupper, 0},
                                        std::pair{radar_control::cblower, 47}})
        RequireControl<QComboBox>(this, name).setCurrentIndex(index);
      return;
    case DoubleClickAction::None: return;
    case DoubleClickAction::Centre: {
      const QSize size = pictureSize();
      const GlobeView view = CentredOn(*this, MouseX, MouseY, size.width(), size.height());
      // View and target move together. If only the view were set, the view timer would still have
      // the old target to apply.
      ViewLat = TargetLat = view.lat;
      ViewLon = TargetLon = view.lon;
      DrawScene();
      return;
    }
  }
}

void TGLForm::FormMouseWheel(ShiftState, int wheelDelta, QPoint screenPos) {
  // The wheel event brings a screen position, so it is first mapped into the picture and then
  // scaled to device pixels.
  const QPoint p = picturePoint(pnradar->mapFromGlobal(QPointF(screenPos)));
  const HudField field = WheelFieldAt(p.x(), p.y(), unlocked());
  if (field != HudField::None) {
    // The sum can come out as 0 notches, and stepWheelField then neither steps nor draws.
    stepWheelField(field, wheelNotches_.add(field, wheelDelta));
    return;
  }
  wheelNotches_.add(HudField::None, 0);
  // DrawScene stops the view timer while it draws and starts it again.
  WheelZoom(*this, wheelDelta);
  DrawScene();
}

void TGLForm::stepWheelField(HudField field, int notches) {
  // With -2 notches on the layer field the loop steps back twice and a single frame follows. On a
  // filter field it sends two keys and the closing draw is skipped.
  if (notches == 0) return;
  const bool up = notches > 0;
  for (int n = 0; n < std::abs(notches); ++n) {
    if (field == HudField::Separation) SeparationMode = NextSeparationMode(SeparationMode, up);
    if (field == HudField::Layer) OutlineLayer = NextOutlineLayer(OutlineLayer, up);
    // The filter keys draw their own frame.
    if (const std::uint16_t key = FilterKey(field, up)) KeyDown(key, {});
  }
  // The filter keys drew their frames; the other fields (the gap between
  // the filter lines among them) draw one now.
  if (!FilterKey(field, up)) DrawScene();
}

void TGLForm::mousePressEvent(QMouseEvent* event) {
  // The client area counts as the caption: pressing there drags the window.
  if (event->button() == Qt::LeftButton) StartWindowMove(*this);
  RadarWindow::mousePressEvent(event);
}

// --- show and close ---------------------------------------------------------------

void TGLForm::setShowButtonDown(bool down) {
  // Any Tag other than 2 stands for the first radar window.
  const char* name = Tag == 2 ? radar_control::spbradar2 : radar_control::spbradar1;
  SetButtonDown(mainWindow(), name, down);
  // The radar windows' own tool bars carry the same buttons.
  SetButtonDown(this, name, down);
  SetButtonDown(otherRadarWindow(), name, down);
}

void TGLForm::FormShow() { setShowButtonDown(true); }

bool TGLForm::FormClose() {
  // While the program ends (by its quit button or by closing the main
  // window) the windows close one after the other without a question.
  if (env_.flags && (env_.flags->quitrequested || env_.flags->quitting)) return true;
  const TGLForm* other = otherRadarWindow();
  // isHidden() is false for a minimised window, so that still counts as remaining. If there is no
  // other radar window at all, closing is allowed.
  if (other && other->isHidden()) {
    // Without a dialog service the refusal is silent, but the window still stays open.
    if (env_.dialogs) {
      MessageBoxRequest request;
      request.text = Tag == 2 ? kKeepWindow2 : kKeepWindow1;
      request.caption = kCloseCaption;
      request.icon = DialogIcon::Warning;
      env_.dialogs->messageBox(request);
    }
    return false;
  }
  // The buttons come up only once closing is granted; a refused close leaves them down.
  setShowButtonDown(false);
  return true;
}

bool TGLForm::FormCloseQuery() { return unlocked(); }

void TGLForm::showEvent(QShowEvent* event) {
  prepareNativeWindowForShow();
  RadarWindow::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and do not touch the buttons.
  if (!event->spontaneous()) FormShow();
}

void TGLForm::closeEvent(QCloseEvent* event) {
  // The lock is tested first, so a locked window ignores the close without reaching the message in
  // FormClose.
  if (FormCloseQuery() && FormClose())
    event->accept();
  else
    event->ignore();
}

}  // namespace torvask
