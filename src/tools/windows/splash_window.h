#pragma once
// The splash window, shown from the program's start until the start-up is
// done and its display time is over: a picture, the version, the time-check
// line and the start-up's status line. Its timer lets it close once the time
// is over and the settings are no longer busy; the timer keeps running, so a
// splash shown again during a reload closes as well.
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace torvask {

struct AppFlags;

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 5000;

  // `versiontext` is "a.b.c"; the version label shows "V" + it.
  TForm2(AppFlags& flags, const QString& versiontext);

  QLabel* Image1;    // the picture
  QLabel* Label1;    // four small yellow labels that nothing writes
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label2;    // version
  QLabel* Label3;    // time check
  QLabel* Label7;    // "Tavrix edition"
  QLabel* lbstatus;  // start-up status
  QTimer* Timer1;

  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AppFlags& flags_;
};

}  // namespace torvask
