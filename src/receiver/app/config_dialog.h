#pragma once
// The Config dialog: UDP target host and port, home location and "Use",
// station ID. "Save + close" (Button1) hands the UDP target on, reads the
// home location and closes when it could be read (or both texts are empty).
#include <QWidget>
#include <functional>
#include <string>

#include "receiver/decoder/cpr.h"

class Dialogs;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pellwin {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(Dialogs& dialogs, QWidget* parent = nullptr);

  QLineEdit* Edit1;    // UDP target host
  QLineEdit* Edit2;    // UDP target port
  QLineEdit* ednorth;  // "N51 28.123"
  QLineEdit* edeast;   // "E7 2.5"
  QCheckBox* cblocal;  // "Use"
  QLineEdit* edid;     // station ID, at most 8 characters
  QPushButton* Button1;

  // The home location as read by the last "Save + close".
  HomeLocation homeLocation() const;
  void setHomeLocation(double lat, double lon) { lat_ = lat, lon_ = lon; }

  void Button1Click();

 signals:
  // "Save + close" handed a new UDP target on (port -1: no number).
  void udpTargetChanged(const std::string& host, int port);
  // The home location or "Use" changed.
  void homeChanged();

 private:
  // An error box with no caption, after which the dialog is in front again.
  void showError(const std::string& text);

  Dialogs& dialogs_;
  double lat_ = 0.0, lon_ = 0.0;
};

}  // namespace pellwin
