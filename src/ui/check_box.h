#pragma once
// A check box whose click event also runs when code changes its check, as
// the windows expect: setting Checked to a new value (settings load, a key
// of the radar window) runs the same handler as a user click. Setting it to
// the value it already has runs nothing.
#include <QCheckBox>

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr);
  explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

 signals:
  // After a user click or a change of the check from code; isChecked()
  // already holds the new state.
  void onClick();
};
