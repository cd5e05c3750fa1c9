/*
 * Collects the UDP target and the home location and passes them on by signals when Button1 is
 * pressed. The target goes out first, on each press; the home texts are parsed after it into lat_
 * and lon_, and homeChanged follows. Listeners get no position with that signal but fetch it
 * through homeLocation(), so the fields must hold their final values before it is emitted.
 */
#include "receiver/app/config_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/text_helpers.h"
#include "receiver/app/home_location_text.h"
#include "receiver/app/window_texts.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace pellwin {

TForm2::TForm2(Dialogs& dialogs, QWidget* parent) : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName("Form2");
  setWindowTitle(QString::fromLatin1(kConfigCaption));
  auto* layout = new QFormLayout(this);
  Edit1 = NewControl<QLineEdit>(this, "Edit1");
  Edit2 = NewControl<QLineEdit>(this, "Edit2");
  ednorth = NewControl<QLineEdit>(this, "ednorth");
  edeast = NewControl<QLineEdit>(this, "edeast");
  cblocal = NewControl<QCheckBox>(this, "cblocal", QStringLiteral("Use"));
  edid = NewControl<QLineEdit>(this, "edid");
  edid->setMaxLength(8);
  Button1 = NewControl<QPushButton>(this, "Button1", QStringLiteral("Save + close"));
  layout->addRow(QStringLiteral("UDP target host"), Edit1);
  layout->addRow(QStringLiteral("UDP target port"), Edit2);
  layout->addRow(QStringLiteral("Home latitude (N51 28.123)"), ednorth);
  layout->addRow(QStringLiteral("Home longitude (E7 2.5)"), edeast);
  layout->addRow(QString(), cblocal);
  layout->addRow(QStringLiteral("Station ID"), edid);
  layout->addRow(Button1);
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  // Ticking the box takes effect at once, without a press of Button1; a setChecked() from code
  // that changes the state reports in the same way.
  connect(cblocal, &QCheckBox::toggled, this, &TForm2::homeChanged);
  setFixedSize(sizeHint());
}

HomeLocation TForm2::homeLocation() const {
  return HomeLocation{lat_, lon_, cblocal->isChecked()};
}

void TForm2::showError(const std::string& text) {
  dialogs_.messageBox({text, "", DialogIcon::Error, {DialogButton::Ok}});
  // The box belongs to the main window, which the desktop brings to the
  // front when the box closes: the dialog the user works in goes above again.
  raise();
  activateWindow();
}

void TForm2::Button1Click() {
  auto port = ParseInteger(FromQString(Edit2->text()).c_str());
  if (!port) showError("Conversion error for port");
  // A port that is no number still goes out, as -1, and the rest of the press goes on; the main
  // window drops such a port.
  emit udpTargetChanged(FromQString(Edit1->text()), port ? *port : -1);

  // Zeroed before parsing, so empty or unreadable texts leave 0/0 and not the position of an
  // earlier press.
  lat_ = lon_ = 0.0;
  std::string north = FromQString(ednorth->text());
  std::string east = FromQString(edeast->text());
  // Two empty texts count as "no home" and close the dialog; a single empty one fails to parse
  // below and keeps it open.
  if (north.empty() && east.empty()) {
    emit homeChanged();
    hide();
    return;
  }
  auto lat = ParseHomeLatitude(north);
  auto lon = ParseHomeLongitude(east);
  if (!lat || !lon) {
    showError("Conversion error for home location");
    emit homeChanged();
    return;
  }
  lat_ = *lat;
  lon_ = *lon;
  emit homeChanged();
  hide();
}

}  // namespace pellwin
