#include "ui/check_box.h"

#include <gtest/gtest.h>

#include "ui/controls.h"

TEST(CheckBox, CodeAndUserChangesBothRunTheClickEvent) {
  QWidget window;
  auto* box = NewControl<CheckBox>(&window, "cbfreeze");
  EXPECT_EQ(FindControl<CheckBox>(&window, "cbfreeze"), box);
  std::vector<bool> seen;
  QObject::connect(box, &CheckBox::onClick, [&] { seen.push_back(box->isChecked()); });

  box->setChecked(true);   // from code: runs
  box->setChecked(true);   // no change: runs nothing
  box->click();            // user: runs once
  box->setChecked(false);  // no change
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(CheckBox, HandlerCanCopyToATwin) {
  // Two windows keep their boxes alike; the copy must not loop.
  QWidget window;
  auto* one = NewControl<CheckBox>(&window, "one");
  auto* two = NewControl<CheckBox>(&window, "two");
  int runs = 0;
  QObject::connect(one, &CheckBox::onClick, [&] { ++runs; two->setChecked(one->isChecked()); });
  QObject::connect(two, &CheckBox::onClick, [&] { ++runs; one->setChecked(two->isChecked()); });
  one->click();
  EXPECT_TRUE(two->isChecked());
  EXPECT_EQ(runs, 2);
}
