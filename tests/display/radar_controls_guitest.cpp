// What a frame takes from a radar window's controls: marks, list texts,
// combo items and buttons by name; a missing control is an error naming it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "display/radar_controls.h"
#include "ui/check_box.h"
#include "ui/check_list_box.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace {

template <class W>
W* Make(QWidget& window, const char* name) {
  auto* w = new W(&window);
  w->setObjectName(name);
  return w;
}

// Every control the frame reads, in a window of its own.
struct RadarWindowControls : QWidget {
  RadarWindowControls() {
    setObjectName("radar1");
    for (const char* name : {"cbcolors", "cboutlines", "cbwaypoints"}) Make<CheckListBox>(*this, name);
    for (const char* name : {"cbupper", "cblower", "cbvector", "cbtrails1", "cbrings", "cbfont"})
      Make<QComboBox>(*this, name);
    for (const char* name : {"oksymbol", "xsymbol", "gndsymbol", "spbshowregs", "spbstacklist",
                             "okvector", "xvector", "gndvector", "oktrails", "xtrails",
                             "gndtrails", "usercolorshowonly", "spbdiamonds", "spbhideall"})
      Make<SpeedButton>(*this, name)->setCheckable(true);
    for (const char* name : {"cbinner", "cbatctrails", "cbuserstyle", "cbworld", "cbautoheight"})
      Make<CheckBox>(*this, name);
  }
};

// A control the frame reads that the window lacks is an error naming it,
// whatever its kind.
TEST(RadarControlsTest, MissingControlIsAnErrorWithItsName) {
  for (const char* name : {"cbcolors", "cbwaypoints", "cbfont", "spbhideall", "cbautoheight"}) {
    SCOPED_TRACE(name);
    RadarWindowControls window;
    ASSERT_NO_THROW(ReadRadarControls(window));
    delete window.findChild<QWidget*>(name);
    try {
      ReadRadarControls(window);
      ADD_FAILURE() << "read without " << name;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("no control radar1.") + name);
    }
  }
}

// A check box or button of another window: the window and the control by name.
TEST(RadarControlsTest, ButtonOfAnotherWindowIsReadOrNamedWhenMissing) {
  QWidget editor;
  editor.setObjectName("labeleditor");
  Make<CheckBox>(editor, "cbshowwinds")->setChecked(true);
  EXPECT_TRUE(ButtonChecked("labeleditor", "cbshowwinds"));
  for (const auto& [window, control, error] :
       {std::tuple{"labeleditor", "cbshowtemp", "no control labeleditor.cbshowtemp"},
        std::tuple{"nowindow", "cbshowwinds", "no window nowindow"}}) {
    try {
      ButtonChecked(window, control);
      ADD_FAILURE() << "read " << window << "." << control;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
}

TEST(RadarControlsTest, ControlsAreReadByName) {
  RadarWindowControls window;
  auto* colors = window.findChild<CheckListBox*>("cbcolors");
  for (int i = 0; i < radar_frame::kColorListLines; ++i)
    colors->appendItem("line " + std::to_string(i), i == 2 || i == 19);
  colors->setItemText(radar_frame::kLineUserFirst + 1, "KLM");
  auto* outlines = window.findChild<CheckListBox*>("cboutlines");
  for (int i = 0; i < 5; ++i) outlines->appendItem("o", i == 3);  // shorter than the list
  window.findChild<QComboBox*>("cbupper")->addItems({"UNL", "450", "440"});
  window.findChild<QComboBox*>("cbupper")->setCurrentIndex(2);
  window.findChild<QComboBox*>("cblower")->addItem("GND");
  window.findChild<QComboBox*>("cblower")->setCurrentIndex(-1);  // nothing selected: the default stays
  window.findChild<CheckBox*>("cbworld")->setChecked(true);

  const radar_frame::RadarControls c = ReadRadarControls(window);
  for (int i = 0; i < radar_frame::kColorListLines; ++i)
    EXPECT_EQ(c.colorLines[std::size_t(i)], i == 2 || i == 19) << "line " << i;
  EXPECT_EQ(c.userColorTexts[1], "KLM");
  EXPECT_EQ(c.userColorTexts[0], "line 30");
  EXPECT_TRUE(c.outlines[3]);
  EXPECT_FALSE(c.outlines[0]);
  EXPECT_TRUE(c.outlines[10]) << "lines the list lacks keep their default";
  EXPECT_EQ(c.upperIndex, 2);
  EXPECT_EQ(c.lowerIndex, radar_frame::kFilterGndItem);
  EXPECT_FALSE(c.okvector) << "a button that is up";
  EXPECT_TRUE(c.world);
}

}  // namespace
