#include "traffic/shell/placeholder_windows.h"

#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/shell/app_context.h"
#include "ui/check_list_box.h"

namespace torvask {

PlaceholderWindow::PlaceholderWindow(const QString& className, const QString& objectName,
                                     const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), className_(className) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setProperty(kAcceptsStandIns, true);
}

RadarWindow::RadarWindow(const QString& objectName, const QString& caption)
    : QWidget(nullptr, Qt::Window), Timer1(new QTimer(this)), cbfolders(new CheckListBox(this)) {
  setObjectName(objectName);
  setWindowTitle(caption);
  // Its side panels are still to come: the settings keep their controls.
  setProperty(kAcceptsStandIns, true);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(50);
  // Kept out of sight until the window has a panel to show it on.
  cbfolders->setObjectName(radar_control::cbfolders);
  cbfolders->hide();
  resize(640, 480);
}

RadarWindow::~RadarWindow() = default;

void RadarWindow::setMapFolders(const std::vector<std::string>& folders) {
  cbfolders->clearItems();
  for (const std::string& folder : folders) cbfolders->appendItem(folder);
}

std::vector<std::string> RadarWindow::checkedMapFolders() const {
  std::vector<std::string> checked;
  const std::vector<std::string> all = cbfolders->itemTexts();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (cbfolders->checked(static_cast<int>(i))) checked.push_back(all[i]);
  return checked;
}

std::optional<RadarView> RadarWindow::shownView() const {
  const QVariant lat = property("ViewLat");
  const QVariant lon = property("ViewLon");
  const QVariant dist = property("ViewDist");
  if (!isVisible() || !lat.isValid() || !lon.isValid() || !dist.isValid()) return std::nullopt;
  return RadarView{lat.toFloat(), lon.toFloat(), dist.toFloat()};
}

void RadarWindow::FormKeyDown(QKeyEvent*) {}

PlaceholderRadarWindow::PlaceholderRadarWindow(const QString& objectName, const QString& caption)
    : RadarWindow(objectName, caption) {
  picturePanel = new QWidget(this);
  picturePanel->setObjectName("picturePanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picturePanel);
}

TForm2::TForm2(AppFlags& flags, const QString& versiontext)
    : PlaceholderWindow("TForm2", "Form2", QString()),
      lbstatus(new QLabel(this)),
      Label3(new QLabel("Time check...", this)),
      Timer1(new QTimer(this)),
      flags_(flags) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(392, 262);
  lbstatus->setObjectName("lbstatus");
  Label3->setObjectName("Label3");
  auto* version = new QLabel("V" + versiontext, this);
  version->setObjectName("Label2");
  auto* edition = new QLabel("Tavrix edition", this);
  edition->setObjectName("Label7");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edition);
  layout->addWidget(version);
  layout->addWidget(Label3);
  layout->addStretch();
  layout->addWidget(lbstatus, 0, Qt::AlignHCenter);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(5000);
  connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
  Timer1->start();
}

void TForm2::Timer1Timer() {
  // The splash stops staying on top once its time is over; it closes as soon
  // as the settings are no longer busy. The timer keeps running, so a splash
  // shown again during a reload closes too.
  if (windowFlags() & Qt::WindowStaysOnTopHint) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown) show();
  }
  flags_.splashelapsed = true;
  if (!flags_.settingsbusy) close();
}

TForm5::TForm5(std::function<void()> startup)
    : PlaceholderWindow("TForm5", "Form5", QString()), startup_(std::move(startup)) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

void TForm5::FormCreate() {
  if (startup_) startup_();
}

}  // namespace torvask
