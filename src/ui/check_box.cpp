#include "ui/check_box.h"

CheckBox::CheckBox(QWidget* parent) : CheckBox(QString(), parent) {}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  // toggled comes for user clicks and for setChecked alike, once per change.
  connect(this, &QCheckBox::toggled, this, [this] { emit onClick(); });
}
