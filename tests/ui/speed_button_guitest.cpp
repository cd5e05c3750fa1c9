/*
 * Tests the group rules of speed buttons: one button down at a time within a group, no effect on
 * other groups, and release of the down button only where all-up is allowed. The fixture puts
 * three buttons of one group and one of another on a panel and records the clicks of the three.
 * The remaining tests build their own panel for a lone button, for group 0 and for a late joiner.
 */
#include "ui/speed_button.h"

#include <gtest/gtest.h>

#include "ui/controls.h"

namespace {

// Three buttons of group 1 and one of group 2 on one panel.
class SpeedButtonGroup : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      group1_[i] = NewControl<SpeedButton>(&panel_, "g1");
      group1_[i]->setGroupIndex(1);
      // The index is captured by value, because the loop variable is gone when a click arrives.
      QObject::connect(group1_[i], &SpeedButton::onClick, [this, i] { clicks_.push_back(i); });
    }
    other_ = NewControl<SpeedButton>(&panel_, "g2");
    other_->setGroupIndex(2);
  }

  std::vector<bool> downStates() const {
    return {group1_[0]->pushedDown(), group1_[1]->pushedDown(), group1_[2]->pushedDown()};
  }

  QWidget panel_;
  SpeedButton* group1_[3]{};
  SpeedButton* other_ = nullptr;
  std::vector<int> clicks_;
};

}  // namespace

TEST_F(SpeedButtonGroup, ButtonsOfAGroupActAsRadioButtons) {
  other_->setPushedDown(true);
  group1_[0]->setPushedDown(true);
  EXPECT_EQ(downStates(), (std::vector<bool>{true, false, false}));
  group1_[2]->click();
  EXPECT_EQ(downStates(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(other_->pushedDown()) << "another group is not touched";
  group1_[1]->setPushedDown(true);  // from code: no click event
  EXPECT_EQ(downStates(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(clicks_, (std::vector<int>{2}));
}

TEST_F(SpeedButtonGroup, DownButtonStaysDownUnlessAllUpIsAllowed) {
  group1_[0]->setPushedDown(true);
  group1_[0]->click();  // still runs its click event
  // Ignored, since without the allowance the group must keep a button down once it has one.
  group1_[0]->setPushedDown(false);
  EXPECT_TRUE(group1_[0]->pushedDown());
  EXPECT_EQ(clicks_, (std::vector<int>{0}));

  group1_[2]->setAllowAllUp(true);  // the group shares the allowance
  // The allowance was set on button 2 but is read from button 0.
  EXPECT_TRUE(group1_[0]->allowAllUp());
  // Button 0 is still down from before, so this click releases it and leaves none down.
  group1_[0]->click();
  EXPECT_EQ(downStates(), (std::vector<bool>{false, false, false}));
  group1_[1]->setPushedDown(true);
  group1_[1]->setPushedDown(false);
  EXPECT_FALSE(group1_[1]->pushedDown());
}

TEST(SpeedButton, LoneButtonWithAllUpIsAToggle) {
  QWidget panel;
  auto* button = NewControl<SpeedButton>(&panel, "spbradar1");
  button->setGroupIndex(7);
  // The button is alone in its group, so without the allowance nothing could release it after the
  // first click.
  button->setAllowAllUp(true);
  std::vector<bool> seen;
  QObject::connect(button, &SpeedButton::onClick, [&] { seen.push_back(button->pushedDown()); });
  button->click();
  button->click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(SpeedButton, GroupZeroNeverStaysDown) {
  QWidget panel;
  auto* button = NewControl<SpeedButton>(&panel, "spbquit");
  int clicks = 0;
  QObject::connect(button, &SpeedButton::onClick, [&] { ++clicks; });
  // Has no lasting effect in group 0 and runs no click event; the one click counted below comes
  // from click().
  button->setPushedDown(true);
  button->click();
  EXPECT_FALSE(button->pushedDown());
  EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, JoiningAGroupTakesItsRules) {
  QWidget panel;
  auto* first = NewControl<SpeedButton>(&panel, "a");
  first->setGroupIndex(3);
  first->setAllowAllUp(true);
  first->setPushedDown(true);
  auto* second = NewControl<SpeedButton>(&panel, "b");
  // Joining takes over the group's allowance but not the down state, so the button that was down
  // keeps its place.
  second->setGroupIndex(3);
  EXPECT_TRUE(second->allowAllUp());
  EXPECT_FALSE(second->pushedDown());
}
