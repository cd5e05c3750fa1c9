#pragma once
// Windows whose own behaviour is built elsewhere, created in their place in
// the start-up order with their class name and caption only; and the stand-ins
// of the radar windows and the start trigger window that the start-up needs
// to talk to.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "traffic/core/radar_view.h"

class CheckListBox;
class QKeyEvent;

namespace torvask {

// A top-level window known by its class name, hidden until shown.
class PlaceholderWindow : public QWidget {
  Q_OBJECT
 public:
  PlaceholderWindow(const QString& className, const QString& objectName, const QString& caption,
                    QWidget* parent = nullptr);
  const QString& className() const { return className_; }

 private:
  QString className_;
};

// What the program shell knows of a radar window (tag 1 or 2): its view
// timer, its picture panel, its map-folder list, its keyboard map and its
// frame. The globe window itself lives above this library and derives from
// it; the program hands the shell a factory for it.
class RadarWindow : public QWidget {
  Q_OBJECT
 public:
  RadarWindow(const QString& objectName, const QString& caption);
  ~RadarWindow() override;

  int Tag = 0;
  QTimer* Timer1;                    // the 50 ms view timer, disabled at creation
  QWidget* picturePanel = nullptr;   // set by the window that draws
  CheckListBox* cbfolders;           // map folders; the settings keep their marks

  // Lists the map folders anew; the marks go.
  void setMapFolders(const std::vector<std::string>& folders);
  // The folders with a check mark, in list order.
  std::vector<std::string> checkedMapFolders() const;
  // The view (properties ViewLat, ViewLon, ViewDist of the globe window)
  // while the window is visible; none when hidden or without a globe.
  std::optional<RadarView> shownView() const;

  // The window's keyboard map; other windows pass their keys on to it.
  virtual void FormKeyDown(QKeyEvent* event);
  // Draws the picture now (the feed tick calls it for a visible window).
  virtual void DrawScene() {}
};

// The radar window before any drawing is wired: a panel and a view timer.
class PlaceholderRadarWindow : public RadarWindow {
  Q_OBJECT
 public:
  PlaceholderRadarWindow(const QString& objectName, const QString& caption);
};

// Borderless window created last; its creation runs the start-up.
class TForm5 : public PlaceholderWindow {
  Q_OBJECT
 public:
  explicit TForm5(std::function<void()> startup);
  void FormCreate();

 private:
  std::function<void()> startup_;
};

}  // namespace torvask
