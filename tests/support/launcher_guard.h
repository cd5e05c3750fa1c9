#pragma once
// No test may start the desktop's launcher (a web browser or document viewer
// on the tester's screen). While a guard lives, every web or file address
// that still reaches it goes to the guard instead and fails the running test.
#include <QObject>
#include <QUrl>

class LauncherGuard : public QObject {
  Q_OBJECT
 public:
  LauncherGuard();
  ~LauncherGuard() override;

 public slots:
  void refuse(const QUrl& url);
};
