// How a tool window puts a button of another window up or down: a built
// window must have the button, a placeholder may lack it.
#include <gtest/gtest.h>

#include <QWidget>
#include <stdexcept>
#include <string>

#include "tools/windows/window_links.h"
#include "traffic/shell/placeholder_windows.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace {

// The button starts pushed down, so that a later false is a visible change. Its object name is
// what the lookup goes by, and the parent window owns it.
SpeedButton* AddToggle(QWidget& window, const char* name) {
  auto* button = new SpeedButton(&window);
  button->setObjectName(name);
  button->setGroupIndex(1);
  button->setAllowAllUp(true);
  button->setPushedDown(true);
  return button;
}

TEST(WindowLinksTest, ButtonOfABuiltWindowIsSetAndAMissingOneNamed) {
  QWidget built;
  built.setObjectName("GLForm");
  SpeedButton* button = AddToggle(built, "spbnonvislist");
  SetButtonOfBuiltWindow(&built, "spbnonvislist", false);
  EXPECT_FALSE(button->pushedDown());

  // A catch block is used because the message matters too: it must name both the window and the
  // button that was looked for.
  try {
    SetButtonOfBuiltWindow(&built, "spbstacklist", false);
    ADD_FAILURE() << "a built window without the button";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "no control GLForm.spbstacklist");
  }
}

TEST(WindowLinksTest, PlaceholderOrNoWindowIsPassedOver) {
  PlaceholderRadarWindow placeholder("GLForm", "Radar");
  // The same missing button that makes a plain QWidget throw is passed over here, so the kind of
  // window decides, not its name.
  EXPECT_NO_THROW(SetButtonOfBuiltWindow(&placeholder, "spbstacklist", false));
  EXPECT_NO_THROW(SetButtonOfBuiltWindow(nullptr, "spbstacklist", false));
  SpeedButton* button = AddToggle(placeholder, "spbstacklist");
  SetButtonOfBuiltWindow(&placeholder, "spbstacklist", false);
  EXPECT_FALSE(button->pushedDown()) << "a placeholder's button that is there";
}

}  // namespace
