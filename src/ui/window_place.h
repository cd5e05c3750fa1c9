#pragma once
// Where a top-level window stands: the top-left corner of the frame the
// desktop draws around it, as the settings files store it and as
// QWidget::pos() reads it once the window is framed. QWidget::move places
// the client area instead whenever the window exists natively, so a window
// placed with move() and saved with pos() creeps by its title bar at every
// start. Every window that stores its place goes through these.
#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

// Stored places and sizes are clamped to what a window system can hold
// (X11 keeps 16-bit coordinates), so no value from a settings file makes
// an overflow in the arithmetic of the window or of Qt.
inline constexpr int kWindowCoordinateLimit = 32767;
int WindowCoordinate(int stored);  // within +-the limit
int WindowExtent(int stored);      // 1 to the limit

// Asks for the frame's top-left corner at `corner`, whether the window is
// shown, hidden or not made yet; FrameCorner returns it until the desktop
// has placed the window there.
void MoveFrameCorner(QWidget* window, QPoint corner);
QPoint FrameCorner(const QWidget* window);
// Resizes the client area to a stored size (at least 1x1).
void ResizeWindow(QWidget* window, QSize size);

// The frame moved inside the available area; shrunk only where it is
// larger than the area. A frame that fits is returned as it is.
QRect FitFrameInside(const QRect& frame, const QRect& available);
// The same inside the available area of the window's screen.
QRect FitOnItsScreen(const QWidget* window, const QRect& frame);

// From now on, until `owner` goes, every top-level window of the
// application is placed when shown: where its corner was asked for (once
// the desktop has framed it, so the frame and not the client area stands
// there) and inside the available area of its screen. Once per program.
void PlaceShownWindows(QObject* owner);
