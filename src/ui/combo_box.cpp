/*
 * Relays only Qt signals that come from user action, activated and textEdited, as the change
 * event; index and text changes from code do not raise these.
 */
#include "ui/combo_box.h"

#include <QLineEdit>

#include "ui/qt_text.h"

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this] { emit onChange(); });
  if (editable) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit onChange(); });
  }
}

void ComboBox::setItemIndex(int index) {
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void ComboBox::setItems(const std::vector<std::string>& items) {
  // This drops the selection too, so a caller that needs a certain item sets the index afterwards.
  clear();
  for (const std::string& item : items) appendItem(item);
}

void ComboBox::appendItem(std::string_view text) { addItem(ToQString(text)); }

std::string ComboBox::itemText(int index) const { return FromQString(QComboBox::itemText(index)); }

std::string ComboBox::text() const { return FromQString(currentText()); }

void ComboBox::setText(std::string_view text) {
  const QString value = ToQString(text);
  if (isEditable()) {
    setEditText(value);
  } else {
    // With no matching item findText gives -1, which leaves nothing selected.
    setCurrentIndex(findText(value));
  }
}
