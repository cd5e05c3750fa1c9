// What a frame takes from a radar window's controls: marks, list texts,
// combo items and buttons by name, defaults for missing controls, and the
// ring centre from its override or its eight position combos.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <string>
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

QComboBox* Combo(QWidget& window, const std::string& name, const std::vector<std::string>& items,
                 int index) {
  auto* c = Make<QComboBox>(window, name.c_str());
  for (const std::string& item : items) c->addItem(QString::fromStdString(item));
  c->setCurrentIndex(index);
  return c;
}

TEST(RadarControlsTest, MissingControlsKeepTheirDefaults) {
  QWidget window;
  const radar_frame::RadarControls read = ReadRadarControls(window);
  const radar_frame::RadarControls defaults;
  EXPECT_EQ(read.colorLines, defaults.colorLines);
  EXPECT_EQ(read.lowerIndex, defaults.lowerIndex);
  EXPECT_EQ(read.okvector, defaults.okvector);
  EXPECT_EQ(read.world, defaults.world);
}

TEST(RadarControlsTest, ControlsAreReadByName) {
  QWidget window;
  auto* colors = Make<CheckListBox>(window, "cbcolors");
  for (int i = 0; i < radar_frame::kColorListLines; ++i)
    colors->appendItem("line " + std::to_string(i), i == 2 || i == 19);
  colors->setItemText(radar_frame::kLineUserFirst + 1, "KLM");
  auto* outlines = Make<CheckListBox>(window, "cboutlines");
  for (int i = 0; i < 5; ++i) outlines->appendItem("o", i == 3);  // shorter than the list
  Combo(window, "cbupper", {"UNL", "450", "440"}, 2);
  Combo(window, "cblower", {"GND"}, -1);  // nothing selected: the default stays
  Make<SpeedButton>(window, "okvector")->setCheckable(true);
  auto* world = Make<CheckBox>(window, "cbworld");
  world->setChecked(true);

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
