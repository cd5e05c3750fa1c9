/*
 * Tests which changes of a check list reach its events: changes from code run neither, a user's
 * toggle runs onClickCheck with the line's index, and a user's move runs onClick. The fixture
 * fills three lines, then connects both events to checks_ and clicks_. Key presses sent to the
 * list play the user.
 */
#include "ui/check_list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "ui/controls.h"

namespace {

class CheckListBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    list_ = NewControl<CheckListBox>(&window_, "cbwaypoints");
    for (const char* text : {"WAYPOINTS", "(1) Airports", "(2) VOR"}) list_->appendItem(text);
    QObject::connect(list_, &CheckListBox::onClickCheck, [this](int i) { checks_.push_back(i); });
    QObject::connect(list_, &CheckListBox::onClick, [this] { ++clicks_; });
  }

  void pressKey(Qt::Key key) {
    // Space carries its text as a real key press would. sendEvent delivers before it returns, so
    // the event may live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(list_, &press);
  }

  QWidget window_;
  CheckListBox* list_ = nullptr;
  std::vector<int> checks_;
  int clicks_ = 0;
};

}  // namespace

TEST_F(CheckListBoxTest, CodeChangesRunNoEvent) {
  list_->setChecked(0, true);
  list_->setItemText(1, "(1) Airfields \xB0");
  list_->setItemIndex(2);
  list_->setChecked(2, true);
  list_->setChecked(9, true);  // no such line: ignored
  EXPECT_TRUE(list_->checked(0));
  EXPECT_FALSE(list_->checked(1));
  // Asking for a line that does not exist gives false.
  EXPECT_FALSE(list_->checked(9));
  EXPECT_EQ(list_->itemText(1), "(1) Airfields \xB0");
  EXPECT_EQ(list_->itemIndex(), 2);
  EXPECT_TRUE(checks_.empty());
  EXPECT_EQ(clicks_, 0);
}

TEST_F(CheckListBoxTest, UserToggleRunsTheCheckEvent) {
  list_->setItemIndex(1);
  pressKey(Qt::Key_Space);
  EXPECT_TRUE(list_->checked(1));
  pressKey(Qt::Key_Space);
  EXPECT_FALSE(list_->checked(1));
  EXPECT_EQ(checks_, (std::vector<int>{1, 1}));
  // A later change of text is no toggle.
  list_->item(1)->setText("renamed");
  EXPECT_EQ(checks_.size(), 2u);
}

TEST_F(CheckListBoxTest, UserMoveRunsTheClickEvent) {
  list_->setItemIndex(0);
  pressKey(Qt::Key_Down);
  EXPECT_EQ(list_->itemIndex(), 1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(CheckListBoxTest, IndexOutsideTheLinesSelectsNothing) {
  list_->setItemIndex(1);
  list_->setItemIndex(3);
  EXPECT_EQ(list_->itemIndex(), -1);
  list_->clearItems();
  EXPECT_EQ(list_->count(), 0);
  EXPECT_TRUE(list_->itemTexts().empty());
  EXPECT_EQ(clicks_, 0);
}
