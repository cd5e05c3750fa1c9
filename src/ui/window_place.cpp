#include "ui/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The corner asked for, kept on the window until the desktop reports a
// place of its own: a hidden window reports the place of its client area.
constexpr const char* kAskedCorner = "windowAskedFrameCorner";
// On the native window between its show and its first exposure, when the
// desktop has framed it.
constexpr const char* kPlacingAfterShow = "windowPlacingAfterShow";

// The frame size of windows shown so far: the best guess for a window that
// the desktop has not framed yet.
QMargins gLastFrameMargins;

bool IsPlacedWindow(const QWidget* w) {
  if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow: return false;
    default: return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
  }
}

QRect AvailableAreaAt(const QWidget* w, QPoint corner) {
  QScreen* screen = QGuiApplication::screenAt(corner);
  if (!screen) screen = w->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QSize ClientSize(const QRect& frame, const QMargins& margins) {
  return frame.marginsRemoved(margins).size();
}

// Puts the frame of a window about to be mapped inside the available area;
// `frame` is where it will stand. The widget is moved as well as the native
// window: QWidget hands its own place to the native window as it maps it,
// which would undo a place asked of the native window alone.
void FitBeforeMapping(QWidget* w, const QRect& frame, const QMargins& margins) {
  const QRect fitted = FitOnItsScreen(w, frame);
  if (fitted.size() != frame.size()) ResizeWindow(w, ClientSize(fitted, margins));
  w->move(fitted.topLeft());
  MoveFrameCorner(w, fitted.topLeft());
}

QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

class ShownWindowPlacer : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (!event->spontaneous() && watched->isWidgetType()) beforeShow(static_cast<QWidget*>(watched));
        break;
      case QEvent::Expose:
        if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed() &&
                                                             window->property(kPlacingAfterShow).toBool())
          afterFraming(window);
        break;
      case QEvent::Move:
        // The desktop has placed a shown window: from now on it says where
        // the window stands.
        if (event->spontaneous() && watched->isWidgetType()) {
          auto* w = static_cast<QWidget*>(watched);
          if (w->isWindow() && w->isVisible() && w->windowHandle() &&
              !w->windowHandle()->property(kPlacingAfterShow).toBool())
            w->setProperty(kAskedCorner, QVariant());
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  // Before the window appears: inside the screen as far as its frame can
  // be guessed, so that it does not show up outside first.
  static void beforeShow(QWidget* w) {
    if (!IsPlacedWindow(w)) return;
    if (QWindow* handle = w->windowHandle()) handle->setProperty(kPlacingAfterShow, true);
    if (!w->testAttribute(Qt::WA_Moved)) return;  // the desktop places it
    FitBeforeMapping(w, QRect(FrameCorner(w), w->size().grownBy(gLastFrameMargins)), gLastFrameMargins);
  }

  // Framed: the frame's true size is known. A window made natively before
  // it was asked for a corner may have been placed by its client area; it
  // goes where it was asked to, inside the screen.
  static void afterFraming(QWindow* window) {
    window->setProperty(kPlacingAfterShow, QVariant());
    QWidget* w = WidgetOf(window);
    if (!w || !IsPlacedWindow(w)) return;
    const QMargins margins = window->frameMargins();
    gLastFrameMargins = margins;
    QRect frame = window->frameGeometry();
    const QVariant asked = w->property(kAskedCorner);
    if (asked.isValid()) frame.moveTopLeft(asked.toPoint());
    const QRect fitted = FitOnItsScreen(w, frame);
    if (fitted.size() != frame.size()) ResizeWindow(w, ClientSize(fitted, margins));
    if (fitted.topLeft() != window->framePosition()) MoveFrameCorner(w, fitted.topLeft());
    else w->setProperty(kAskedCorner, QVariant());
  }
};

}  // namespace

int WindowCoordinate(int stored) {
  return std::clamp(stored, -kWindowCoordinateLimit, kWindowCoordinateLimit);
}

int WindowExtent(int stored) { return std::clamp(stored, 1, kWindowCoordinateLimit); }

void MoveFrameCorner(QWidget* w, QPoint corner) {
  corner = {WindowCoordinate(corner.x()), WindowCoordinate(corner.y())};
  w->setProperty(kAskedCorner, corner);
  // A window not made yet is made with its frame at the corner. A framed
  // one is moved by its client area, whose offset from the frame is known
  // then; one that exists unframed is asked for its frame's place, which
  // the desktop gets right only once it has framed the window before (the
  // placer corrects one that it had not).
  QWindow* handle = w->windowHandle();
  if (!handle || !handle->handle()) return w->move(corner);
  const QMargins margins = handle->frameMargins();
  if (w->isVisible() && !margins.isNull()) handle->setPosition(corner + QPoint(margins.left(), margins.top()));
  else handle->setFramePosition(corner);
}

QPoint FrameCorner(const QWidget* w) {
  const QVariant asked = w->property(kAskedCorner);
  return asked.isValid() ? asked.toPoint() : w->pos();
}

void ResizeWindow(QWidget* w, QSize size) { w->resize(WindowExtent(size.width()), WindowExtent(size.height())); }

QRect FitFrameInside(const QRect& frame, const QRect& available) {
  if (available.contains(frame)) return frame;
  const int width = std::min(frame.width(), available.width());
  const int height = std::min(frame.height(), available.height());
  const int left = std::clamp(frame.left(), available.left(), available.left() + available.width() - width);
  const int top = std::clamp(frame.top(), available.top(), available.top() + available.height() - height);
  return {left, top, width, height};
}

QRect FitOnItsScreen(const QWidget* w, const QRect& frame) {
  const QRect available = AvailableAreaAt(w, frame.center());
  return available.isEmpty() ? frame : FitFrameInside(frame, available);
}

void PlaceShownWindows(QObject* owner) {
  qApp->installEventFilter(new ShownWindowPlacer(owner));
}
