/*
 * Tests when a radio group runs onClick: on a change to a valid index, from code or user, but not
 * on a repeat, on -1 or on new items. A user's click runs clickedByUser first, where a handler can
 * still turn the choice down. The fixture records the index seen at each onClick.
 */
#include "ui/radio_group.h"

#include <QRadioButton>
#include <gtest/gtest.h>

#include "ui/controls.h"

namespace {

class RadioGroupTest : public testing::Test {
 protected:
  void SetUp() override {
    group_ = NewControl<RadioGroup>(&window_, "rgdatasource1");
    group_->setItems({"Source A", "Source B", "Source C"});
    QObject::connect(group_, &RadioGroup::onClick, [this] { seen_.push_back(group_->itemIndex()); });
  }

  QWidget window_;
  RadioGroup* group_ = nullptr;
  std::vector<int> seen_;
};

}  // namespace

TEST_F(RadioGroupTest, IndexChangesRunTheClickEvent) {
  EXPECT_EQ(group_->itemIndex(), -1);
  group_->setItemIndex(1);          // code: runs
  group_->setItemIndex(1);          // no change
  group_->button(2)->click();       // user: runs
  group_->button(2)->click();       // same item again: nothing
  group_->setItemIndex(-1);         // none: nothing
  EXPECT_EQ(seen_, (std::vector<int>{1, 2}));
  EXPECT_FALSE(group_->button(2)->isChecked());
}

TEST_F(RadioGroupTest, IndexBeyondTheItemsChoosesTheLast) {
  // The items are 0 to 2, so 7 is cut to 2, while a negative index means no choice.
  group_->setItemIndex(7);
  EXPECT_EQ(group_->itemIndex(), 2);
  EXPECT_TRUE(group_->button(2)->isChecked());
  group_->setItemIndex(-4);
  EXPECT_EQ(group_->itemIndex(), -1);
}

TEST_F(RadioGroupTest, HandlerMayRefuseAChoice) {
  // An unavailable item sends the group back to the last accepted one.
  group_->setItemText(1, group_->itemText(1) + " (n/a)");
  int accepted = 0;
  QObject::connect(group_, &RadioGroup::onClick, [&] {
    // Going back changes the index, so this handler runs again inside itself. The nested run finds
    // item 0, which is available, and ends there.
    if (group_->itemText(group_->itemIndex()).find("n/a") != std::string::npos) group_->setItemIndex(accepted);
    else accepted = group_->itemIndex();
  });
  group_->button(1)->click();
  EXPECT_EQ(group_->itemIndex(), 0);
  EXPECT_TRUE(group_->button(0)->isChecked());
  EXPECT_FALSE(group_->button(1)->isChecked());
}

TEST_F(RadioGroupTest, NewItemsKeepAValidIndex) {
  group_->setItemIndex(1);
  group_->setItems({"x", "y"});
  EXPECT_EQ(group_->itemIndex(), 1);
  EXPECT_TRUE(group_->button(1)->isChecked());
  // Index 1 no longer exists, so the choice is dropped to -1, not cut to the last item as
  // setItemIndex would do.
  group_->setItems({"only"});
  EXPECT_EQ(group_->itemIndex(), -1);
  EXPECT_EQ(seen_, (std::vector<int>{1}));
}

TEST_F(RadioGroupTest, UserClicksAreAnnouncedBeforeTheClickEvent) {
  std::vector<int> users;
  QObject::connect(group_, &RadioGroup::clickedByUser, [&] {
    users.push_back(group_->itemIndex());
    // The group already holds the new index here, and changing it stops the click event for item
    // 2. Setting item 0 runs its own click event, which is the last 0 in seen_.
    if (group_->itemIndex() == 2) group_->setItemIndex(0);  // refused: back to item 0
  });
  group_->setItemIndex(1);     // code: no user announcement
  group_->button(0)->click();  // accepted
  group_->button(2)->click();  // refused
  EXPECT_EQ(users, (std::vector<int>{0, 2}));
  // The refused item never reaches the click event; the way back does.
  EXPECT_EQ(seen_, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(group_->itemIndex(), 0);
  EXPECT_TRUE(group_->button(0)->isChecked());
}
