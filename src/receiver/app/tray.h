#pragma once
// The receiver's tray icon (tip "Pellwin"): added when the main window is
// minimised or sent to the tray by "min", removed when a click on it brings
// the window back. Where the desktop has no tray the icon is never seen, but
// its state is kept all the same (the window is then minimised, not hidden).
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace pellwin {

class ReceiverTray : public QObject {
  Q_OBJECT
 public:
  explicit ReceiverTray(QObject* parent = nullptr);
  ~ReceiverTray() override;

  // Whether the desktop shows tray icons at all.
  static bool available();
  void add();
  void remove();
  bool shown() const { return shown_; }
  void setTip(const QString& tip);
  QString tip() const;

 signals:
  // A left or right button click on the icon.
  void clicked();

 private:
  QSystemTrayIcon* icon_;
  bool shown_ = false;
};

}  // namespace pellwin
