#pragma once
// The hidden tray window with the program's tray icon. The main window's
// minimise puts the icon up; a double click on it brings the program back.
// Where the desktop offers no tray, the icon is never seen, but its state is
// kept all the same.
#include <QSystemTrayIcon>
#include <QWidget>

namespace torvask {

class TSystrayStuff : public QWidget {
  Q_OBJECT
 public:
  TSystrayStuff();
  ~TSystrayStuff() override;

  void FormCreate();
  void FormDestroy();
  void TaskBarAddIcon();
  void TaskBarRemoveIcon();
  bool iconShown() const { return iconShown_; }
  static bool trayAvailable();

  static constexpr int kIconId = 42;
  QSystemTrayIcon* icon() const { return icon_; }

 signals:
  // The icon was double-clicked.
  void restoreRequested();

 private:
  QSystemTrayIcon* icon_;
  bool iconShown_ = false;
};

}  // namespace torvask
