#pragma once
// Every place where the desktop has shown the program's windows: the frame
// of each at every exposure and at every move the desktop reported while the
// window was shown. Read from the widget, whose place follows the desktop's
// reports only, never a move the program has merely asked for.
#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <vector>

class ShownFrames : public QObject {
 public:
  ShownFrames() { qApp->installEventFilter(this); }

  // The frames `window` has shown so far, the first first.
  std::vector<QRect> of(const QWidget* window) const {
    std::vector<QRect> frames;
    for (const Seen& seen : seen_) {
      if (seen.window == window) frames.push_back(seen.frame);
    }
    return frames;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (w->windowHandle() == window) seen_.push_back({w, w->frameGeometry()});
        }
      }
    } else if (event->type() == QEvent::Move && event->spontaneous() && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->windowHandle() && w->windowHandle()->isExposed())
        seen_.push_back({w, w->frameGeometry()});
    }
    return false;
  }

 private:
  struct Seen {
    const QWidget* window;
    QRect frame;
  };
  std::vector<Seen> seen_;
};

// Inside the area, but for the size of the window's frame: a program cannot
// know that before the desktop has framed one of its windows.
inline bool InsideButForItsFrame(const QRect& frame, const QWidget* window, const QRect& area) {
  const QMargins m = window->windowHandle()->frameMargins();
  const int width = m.left() + m.right(), height = m.top() + m.bottom();
  return area.adjusted(-width, -height, width, height).contains(frame);
}
