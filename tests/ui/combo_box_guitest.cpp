/*
 * Tests that a combo box runs onChange for the user's keys but not for setItemIndex or setText,
 * both as a plain list and as an editable box. Key presses sent to the widget play the user.
 */
#include "ui/combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ui/controls.h"

namespace {

// The text is what an editable box inserts; a key that only moves the selection needs none.
void PressKey(QWidget* target, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

}  // namespace

TEST(ComboBox, OnlyTheUserRunsTheChangeEvent) {
  QWidget window;
  auto* combo = NewControl<ComboBox>(&window, "cbupper");
  combo->setItems({"UNL", "FL400", "FL390"});
  int changes = 0;
  QObject::connect(combo, &ComboBox::onChange, [&] { ++changes; });

  combo->setItemIndex(1);
  EXPECT_EQ(combo->itemIndex(), 1);
  // Setting a text that matches an item also selects it: FL390 is item 2.
  combo->setText("FL390");
  EXPECT_EQ(combo->itemIndex(), 2);
  EXPECT_EQ(changes, 0);

  PressKey(combo, Qt::Key_Up);  // the user steps to the line above
  EXPECT_EQ(combo->itemIndex(), 1);
  EXPECT_EQ(changes, 1);
}

TEST(ComboBox, IndexOutsideTheItemsSelectsNothing) {
  ComboBox combo;
  combo.setItems({"a", "b"});
  for (int index : {2, 99, -5}) {
    // Selects a valid item first, so that -1 can only come from the bad index.
    combo.setItemIndex(0);
    combo.setItemIndex(index);
    EXPECT_EQ(combo.itemIndex(), -1) << index;
  }
  EXPECT_EQ(combo.itemText(1), "b");
}

TEST(ComboBox, EditableBoxReportsTypingButNotCode) {
  ComboBox combo(nullptr, true);
  combo.setItems({"skarnel", "caf\xE9"});
  int changes = 0;
  QObject::connect(&combo, &ComboBox::onChange, [&] { ++changes; });
  combo.setText("caf\xE9");
  EXPECT_EQ(combo.text(), "caf\xE9");
  EXPECT_EQ(changes, 0);
  // Typing goes to the inner line edit, not to the combo box itself.
  PressKey(combo.lineEdit(), Qt::Key_X, QStringLiteral("x"));
  EXPECT_EQ(combo.text(), "caf\xE9x");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.count(), 2);  // typed text is not added
}
