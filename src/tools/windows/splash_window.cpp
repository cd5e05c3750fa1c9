/*
 * Shows the start-up picture with its texts and decides when it may go. The constructor places the
 * labels by fixed coordinates and starts a repeating timer; each tick drops the stay-on-top flag
 * if it is still set, records in the shared AppFlags that the time is over, and closes the window
 * unless the settings are busy.
 */
#include "tools/windows/splash_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/controls.h"

namespace torvask {

namespace {

constexpr int kWidth = 392;
constexpr int kHeight = 262;

QLabel* YellowLabel(QWidget* parent, const char* name, const QRect& at) {
  auto* label = NewControl<QLabel>(parent, name);
  label->setStyleSheet("color: yellow; background: transparent;");
  label->setFont(QFont("DejaVu Sans", 7));
  label->setGeometry(at);
  return label;
}

}  // namespace

TForm2::TForm2(AppFlags& flags, const QString& versiontext)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      flags_(flags) {
  setObjectName(window_names::kSplash);
  setFixedSize(kWidth, kHeight);
  // The picture fills the window; the texts stand on it.
  Image1 = NewControl<QLabel>(this, "Image1");
  // Later siblings are stacked above earlier ones, so the picture has to be created before the
  // labels.
  Image1->setGeometry(0, 0, kWidth, kHeight);
  Image1->setAutoFillBackground(true);
  Image1->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                        "stop:0 #0b2447, stop:1 #02060f);");
  Label7 = NewControl<QLabel>(this, "Label7", "Tavrix edition");
  Label7->setStyleSheet("color: white; background: transparent;");
  Label7->setFont(QFont("DejaVu Sans", 14, QFont::Bold));
  Label7->setGeometry(16, 16, 360, 28);
  Label2 = NewControl<QLabel>(this, "Label2", "V" + versiontext);
  Label2->setStyleSheet("color: white; background: transparent;");
  Label2->setGeometry(16, 48, 200, 18);
  Label1 = YellowLabel(this, "Label1", {16, 150, 180, 14});
  Label4 = YellowLabel(this, "Label4", {16, 166, 180, 14});
  Label5 = YellowLabel(this, "Label5", {200, 150, 180, 14});
  Label6 = YellowLabel(this, "Label6", {200, 166, 180, 14});
  Label3 = NewControl<QLabel>(this, splash_control::Label3, "Time check...");
  Label3->setStyleSheet("color: white; background: transparent;");
  Label3->setGeometry(16, 200, 360, 18);
  lbstatus = NewControl<QLabel>(this, splash_control::lbstatus);
  lbstatus->setStyleSheet("color: white; background: transparent;");
  lbstatus->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // The line starts at 262 - 24 = 238 and is 18 high, which leaves 6 pixels below it.
  lbstatus->setGeometry(0, kHeight - 24, kWidth, 18);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kShowMs);
  connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
  // The time counts from construction, not from the first show.
  Timer1->start();
}

void TForm2::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // An available area of 1920 by 1040 at the origin has its centre at (959, 519), so the window
    // goes to (763, 388).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QWidget::showEvent(event);
}

void TForm2::Timer1Timer() {
  if (windowFlags() & Qt::WindowStaysOnTopHint) {
    const bool shown = isVisible();
    // Changing a window flag hides the window in Qt, so a visible splash has to be shown again.
    // The flag is gone after the first tick, so later ticks skip this.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown) show();
  }
  flags_.splashelapsed = true;
  // While the settings are busy the window stays and the next tick tries again: if they finish
  // after 7 seconds, the tick at 10 seconds closes it.
  if (!flags_.settingsbusy) close();
}

}  // namespace torvask
