/*
 * Remembers the frequency of the latest datagram and puts it on display at the next timer tick,
 * together with the label and info that the watch finds in the ini file. The ini file is held from
 * construction until the first close, which saves the window's place in it and lets it go.
 */
#include "tools/windows/pcr_monitor_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/window_place.h"

namespace torvask {

// settings_ is read through ini_, so ini_ must stay declared before it in the class: members are
// initialised in the order of declaration.
Tfopcrmon::Tfopcrmon(const std::filesystem::path& programFolder)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      ini_(std::make_unique<IniFile>(programFolder / "pcrmon.ini")),
      settings_(ReadPcrMonitorSettings(*ini_)) {
  setObjectName(window_names::kPcrMonitor);
  setWindowTitle("PCR-1000");
  setStyleSheet("background: navy; color: lime;");
  lbfrequency = NewControl<QLabel>(this, "lbfrequency", ToQString(pcrfrequency_));
  lbfrequency->setFont(QFont("DejaVu Sans Mono", 16, QFont::Bold));
  lblabel = NewControl<QLabel>(this, "lblabel");
  lbinfo = NewControl<QLabel>(this, "lbinfo");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbfrequency);
  layout->addWidget(lblabel);
  layout->addWidget(lbinfo);
  pcrtimer = new QTimer(this);
  pcrtimer->setObjectName("pcrtimer");
  pcrtimer->setInterval(kTimerMs);
  connect(pcrtimer, &QTimer::timeout, this, &Tfopcrmon::pcrtimerTimer);
  MoveFrameCorner(this, {settings_.left, settings_.top});
}

Tfopcrmon::~Tfopcrmon() = default;

void Tfopcrmon::UDPServer1UDPRead(const std::string& datagram) {
  // A datagram that yields no frequency leaves the last one standing.
  if (const auto frequency = PcrFrequencyOfDatagram(datagram)) pcrfrequency_ = *frequency;
}

void Tfopcrmon::pcrtimerTimer() {
  lbfrequency->setText(ToQString(pcrfrequency_));
  if (!ini_) return;
  // When the watch returns nothing, the label and info already shown stay.
  if (const auto label = watch_.Tick(pcrfrequency_, *ini_)) {
    pcrlabel_ = label->label;
    pcrinfo_ = label->info;
    lblabel->setText(ToQString(pcrlabel_));
    lbinfo->setText(ToQString(pcrinfo_));
  }
}

void Tfopcrmon::closeEvent(QCloseEvent* event) {
  if (ini_) {
    settings_.left = FrameCorner(this).x();
    settings_.top = FrameCorner(this).y();
    WritePcrMonitorSettings(*ini_, settings_);
    ini_->save();
    // Dropping the file makes a second close skip the saving, and pcrtimerTimer then stops after
    // the frequency.
    ini_.reset();
  }
  pcrtimer->stop();
  QWidget::closeEvent(event);
}

}  // namespace torvask
