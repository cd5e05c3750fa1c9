#pragma once
// Windows whose own behaviour is built elsewhere, created in their place in
// the start-up order with their class name and caption only; and the stand-ins
// of the radar windows, the splash and the start trigger window that the
// start-up needs to talk to.
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QKeyEvent;
struct AppFlags;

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

// Radar window: a globe view; tag 1 or 2.
class TGLForm : public PlaceholderWindow {
  Q_OBJECT
 public:
  TGLForm(const QString& objectName, const QString& caption);
  int Tag = 0;
  QTimer* Timer1;  // the 50 ms view timer, disabled at creation
  QWidget* picturePanel;
  // The window's keyboard map; other windows pass their keys on to it.
  virtual void FormKeyDown(QKeyEvent* event);
};

// Splash window, shown during start-up. Its timer lets it close once the
// display time is over and the settings are no longer busy.
class TForm2 : public PlaceholderWindow {
  Q_OBJECT
 public:
  TForm2(AppFlags& flags, const QString& versiontext);
  QLabel* lbstatus;
  QLabel* Label3;
  QTimer* Timer1;
  void Timer1Timer();

 private:
  AppFlags& flags_;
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
