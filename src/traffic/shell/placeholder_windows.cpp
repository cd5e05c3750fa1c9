#include "traffic/shell/placeholder_windows.h"

#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "traffic/shell/settings_controls.h"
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
  // Without the globe window's panels (the placeholder) the settings keep
  // their controls; TGLForm builds them all and takes this back.
  setProperty(kAcceptsStandIns, true);
  Timer1->setObjectName("Timer1");
  // Only the interval is set; the timer stays stopped until something starts it.
  Timer1->setInterval(50);
  // Kept out of sight until the window has a panel to show it on.
  cbfolders->setObjectName(radar_control::cbfolders);
  cbfolders->hide();
  resize(640, 480);
}

RadarWindow::~RadarWindow() = default;

void RadarWindow::setMapFolders(const std::vector<std::string>& folders) {
  // Clearing first keeps a second call from listing the folders twice.
  cbfolders->clearItems();
  for (const std::string& folder : folders) cbfolders->appendItem(folder);
}

std::vector<std::string> RadarWindow::checkedMapFolders() const {
  std::vector<std::string> checked;
  const std::vector<std::string> all = cbfolders->itemTexts();
  // Index i means the same folder in the copied texts and in the list box, since nothing changes
  // the list in between.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (cbfolders->checked(static_cast<int>(i))) checked.push_back(all[i]);
  return checked;
}

std::optional<RadarView> RadarWindow::shownView() const {
  const QVariant lat = property("ViewLat");
  const QVariant lon = property("ViewLon");
  const QVariant dist = property("ViewDist");
  // property() gives an invalid QVariant for a name nobody has set, so one missing value is enough
  // to report no view.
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

TForm5::TForm5(std::function<void()> startup)
    : PlaceholderWindow("TForm5", "Form5", QString()), startup_(std::move(startup)) {
  // setWindowFlags replaces the whole set of flags, so Qt::Window has to be named again.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

void TForm5::FormCreate() {
  // Calling an empty std::function throws, hence the test. The callable is kept, so another call
  // would run it again.
  if (startup_) startup_();
}

}  // namespace torvask
