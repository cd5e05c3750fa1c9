/*
 * Decides by the widget's class, and where it matters by its state, whether typing belongs to it.
 */
#include "ui/text_entry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsTextEntry(const QWidget* widget) {
  if (!widget) return false;
  // Also catches the line edit inside an editable combo box, which can hold the focus itself.
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  if (qobject_cast<const QAbstractSpinBox*>(widget)) return true;
  if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  // QPlainTextEdit does not derive from QTextEdit, so it needs its own test.
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return false;
}
