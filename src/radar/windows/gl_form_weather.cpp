// The radar window's weather station: the station code, "Auto", "TAF" and
// "Reload". The weather texts themselves are fetched by the main window's
// weather refresh, which the window starts or runs through its env.
#include <QEvent>
#include <QLineEdit>
#include <initializer_list>

#include "radar/windows/gl_form.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

namespace {

constexpr int kStationLength = 4;

// Upper-cases the edit's text when the edit loses the focus.
class UpperCaseOnLeave : public QObject {
 public:
  explicit UpperCaseOnLeave(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_ && event->type() == QEvent::FocusOut)
      edit_->setText(edit_->text().toUpper());
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

void TGLForm::buildWeatherStation() {
  edicao = NewControl<QLineEdit>(this, radar_control::edicao);
  edicao->setMaxLength(kStationLength);
  new UpperCaseOnLeave(edicao);
  cbmetauto = NewControl<CheckBox>(this, radar_control::cbmetauto, "Auto");
  cbtaf = NewControl<CheckBox>(this, radar_control::cbtaf, "TAF");
  SpeedButton4 = NewControl<SpeedButton>(this, "SpeedButton4");
  SpeedButton4->setText("Reload");
  // Kept out of sight until the window has a panel to show them on.
  for (QWidget* control : std::initializer_list<QWidget*>{edicao, cbmetauto, cbtaf, SpeedButton4})
    control->hide();
  connect(cbmetauto, &CheckBox::onClick, this, &TGLForm::cbmetautoClick);
  connect(SpeedButton4, &SpeedButton::onClick, this, &TGLForm::SpeedButton4Click);
}

void TGLForm::cbmetautoClick() {
  // The first automatic load follows two seconds after Auto is checked.
  if (cbmetauto->isChecked() && env_.armWeatherRefresh) env_.armWeatherRefresh();
}

void TGLForm::SpeedButton4Click() {
  if (env_.runWeatherRefresh) env_.runWeatherRefresh();
}

}  // namespace torvask
