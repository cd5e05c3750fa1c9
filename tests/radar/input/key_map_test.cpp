// The radar window's keyboard map over a recording target: each row's
// effect, whether it redraws, the modifiers that make a row or leave it,
// and the filter combos' ends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "radar/input/key_map.h"

using namespace torvask;
using namespace torvask::radar_input;

namespace {

// Stands in for the window so that a key's effects can be read back. Combos, panel heights,
// weather boxes and the switch fields are kept as plain state, and the other actions are added to
// calls as short texts in the order they arrive. An action kept as state leaves no entry in calls.
class RecordingTarget : public RadarKeyTarget {
 public:
  RadarCamera camera;
  int separation = 0;
  bool labelsOff = false, centreMarkOff = true, hudOff = false;
  // These are the two ends of the filter lists, 0 at the top and 47 at the bottom, so the filter
  // starts fully open.
  std::map<std::string, int> combos{{"cbupper", 0}, {"cblower", 47}};
  std::map<std::string, int> panels{{"pncp", 30}};
  std::optional<WeatherLabelBoxes> boxes = WeatherLabelBoxes{};
  std::vector<std::string> calls;
  int redraws = 0;

  // The key map changes the camera and switches through what is returned here, and the tests then
  // read the new values from the members.
  KeyFields fields() override { return {camera, separation, labelsOff, centreMarkOff, hudOff}; }
  void toggleListLine(const char* list, int line) override {
    calls.push_back(std::string("toggle ") + list + " " + std::to_string(line));
  }
  int comboIndex(const char* combo) const override {
    const auto it = combos.find(combo);
    // A missing combo gives -1, as does a missing panel below, so the key map can tell it from
    // index 0.
    return it == combos.end() ? -1 : it->second;
  }
  void setComboIndex(const char* combo, int index) override { combos[combo] = index; }
  void toggleButton(const char* button) override { calls.push_back(std::string("button ") + button); }
  int panelHeight(const char* panel) const override {
    const auto it = panels.find(panel);
    return it == panels.end() ? -1 : it->second;
  }
  void setPanelHeight(const char* panel, int height) override { panels[panel] = height; }
  void setPanelVisible(const char* panel, bool visible) override {
    calls.push_back(std::string(visible ? "show " : "hide ") + panel);
  }
  void moveActiveWindowTo(int left, int top) override {
    calls.push_back("move " + std::to_string(left) + "," + std::to_string(top));
  }
  void toggleHelpWindow() override { calls.push_back("help"); }
  void quit() override { calls.push_back("quit"); }
  void showOpenGLDescriptor() override { calls.push_back("opengl"); }
  void toggleDataInterfaceConfig() override { calls.push_back("config"); }
  void toggleNoPositionList() override { calls.push_back("nopos"); }
  void toggleFreeze() override { calls.push_back("freeze"); }
  std::optional<WeatherLabelBoxes> weatherLabelBoxes() const override { return boxes; }
  void setWeatherLabelBoxes(WeatherLabelBoxes b) override { boxes = b; }
  void saveJpeg(bool print) override { calls.push_back(print ? "print" : "jpeg"); }
  void showLabelEditor() override { calls.push_back("editor"); }
  void showRadarWindow(int tag) override { calls.push_back("radar " + std::to_string(tag)); }
  void redraw() override { ++redraws; }
};

// The members are shift, ctrl and alt, in that order.
constexpr ShiftState kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true}, kCtrlAlt{false, true, true};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : "; ") + x;
  return s;
}

TEST(KeyMapTest, RowsCallTheirTargetAndRedrawAsTheTableSays) {
  struct Row {
    std::uint16_t key;
    ShiftState shift;
    const char* calls;
    bool redraw;
  };
  // Letters and top-row digits use their character as the key code, while the key pad has codes of
  // its own, so '6' and VK_NUMPAD0 + 6 are different keys. An empty text means that nothing was
  // logged. Some rows need their exact modifiers, such as the comma with Ctrl and Alt together or
  // C with Ctrl; F instead falls back to its plain meaning when just one of Ctrl and Alt is held.
  const Row rows[] = {
      {'F', kCtrlAlt, "move 10,10", false},
      {'F', kCtrl, "nopos", true},  // Ctrl or Alt alone: plain F
      {'F', kAlt, "nopos", true},
      {'F', kShift, "freeze", true},
      {VK_F1, kNone, "help", false},
      {VK_F4, kAlt, "quit", false},
      {VK_F4, kNone, "", false},
      {VK_OEM_COMMA, kCtrlAlt, "opengl", false},
      {VK_OEM_COMMA, kCtrl, "", false},
      {'B', kNone, "toggle cbwaypoints 0", true},
      {'C', kCtrl, "config", true},
      {'C', kNone, "", false},
      {'G', kNone, "toggle cbcolors 3", true},
      {'I', kNone, "", false},
      {'J', kNone, "jpeg", true},
      {'L', kCtrl, "editor", false},
      {'M', kShift, "show Panel2; show Panel3; show Panel4", true},
      {'N', kShift, "hide Panel2; hide Panel3; hide Panel4", true},
      {'N', kNone, "", false},
      {'O', kNone, "toggle cboutlines 0", true},
      {'P', kNone, "print", true},
      {'R', kNone, "toggle cbcolors 2", true},
      {'T', kNone, "toggle cbwaypoints 20", true},
      {'U', kNone, "button usercolorshowonly", true},
      {'V', kNone, "toggle cbwaypoints 14", true},
      {'1', kNone, "radar 1", false},
      {'2', kNone, "radar 2", false},
      {'A', kNone, "", false},
      {VK_NUMPAD0 + 6, kNone, "", false},  // key-pad digits do nothing
      {VK_F5, kNone, "", false},
      {VK_SPACE, kNone, "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("key " + std::to_string(r.key) + " shift " + std::to_string(r.shift.shift) +
                 std::to_string(r.shift.ctrl) + std::to_string(r.shift.alt));
    // A fresh target for each row keeps its calls and redraw count apart from those of the row
    // before.
    RecordingTarget t;
    RadarKeyDown(t, r.key, r.shift);
    EXPECT_EQ(Join(t.calls), r.calls);
    EXPECT_EQ(t.redraws, r.redraw ? 1 : 0);
  }
}

TEST(KeyMapTest, SwitchKeysToggleTheWindowFields) {
  RecordingTarget t;
  RadarKeyDown(t, 'D', kNone);
  EXPECT_TRUE(t.labelsOff);
  RadarKeyDown(t, 'L', kNone);
  EXPECT_FALSE(t.labelsOff);
  // The mark starts switched off in the target, so the first M turns it on.
  RadarKeyDown(t, 'M', kNone);
  EXPECT_FALSE(t.centreMarkOff);
  RadarKeyDown(t, 'Z', kNone);
  EXPECT_TRUE(t.hudOff);
  std::vector<int> modes;
  t.separation = 0;
  for (int i = 0; i < 4; ++i) {
    RadarKeyDown(t, 'S', kNone);
    modes.push_back(t.separation);
  }
  EXPECT_EQ(modes, (std::vector<int>{3, 5, 10, 0}));
  // 4 is not in the cycle 0, 3, 5, 10; a value from outside goes to 0 instead of to the next
  // larger step.
  t.separation = 4;
  RadarKeyDown(t, 'S', kNone);
  EXPECT_EQ(t.separation, 0);
  // Four switch keys and five presses of S, each with one redraw.
  EXPECT_EQ(t.redraws, 9);
}

TEST(KeyMapTest, SpaceFoldsAndUnfoldsTheToolBar) {
  RecordingTarget t;
  // The current height decides the direction: 30 folds to 3, and 3 unfolds to 30. The 45 below
  // shows that another height folds as well.
  for (const int want : {3, 30, 3}) {
    RadarKeyDown(t, VK_SPACE, kNone);
    EXPECT_EQ(t.panels["pncp"], want);
  }
  t.panels["pncp"] = 45;
  RadarKeyDown(t, VK_SPACE, kNone);
  EXPECT_EQ(t.panels["pncp"], 3);
  // Setting a height would add an entry to the map, so an empty map afterwards proves that the key
  // stopped at the missing panel.
  t.panels.clear();  // no tool bar: nothing made
  RadarKeyDown(t, VK_SPACE, kNone);
  EXPECT_TRUE(t.panels.empty());
}

TEST(KeyMapTest, ShiftIStepsTheLabelEditorsWeatherBoxes) {
  struct Row {
    WeatherLabelBoxes from, want;
  };
  // The cycle is none, winds, winds with temperature, none. Temperature alone is not part of it
  // and stays as it is.
  const Row rows[] = {{{false, false}, {true, false}},
                      {{true, false}, {true, true}},
                      {{true, true}, {false, false}},
                      {{false, true}, {false, true}}};
  for (const Row& r : rows) {
    RecordingTarget t;
    t.boxes = r.from;
    RadarKeyDown(t, 'I', kShift);
    EXPECT_EQ(*t.boxes, r.want) << r.from.winds << r.from.temp;
    EXPECT_EQ(t.redraws, 0);
  }
  RecordingTarget none;
  // Setting the boxes would fill the optional again, so its staying empty shows that nothing was
  // written without an editor.
  none.boxes.reset();
  RadarKeyDown(none, 'I', kShift);
  EXPECT_FALSE(none.boxes);
}

TEST(KeyMapTest, FilterDigitsMoveTheCombosAndNeverLetThemCross) {
  struct Row {
    const char* name;
    std::uint16_t key;
    int upper, lower, wantUpper, wantLower;
  };
  // Index 0 is the top of the list, so "up" lowers the number, and upper must not end up greater
  // than lower. Keys 7 and 6 move the upper combo, 9 and 8 the lower. From 20/20, key 6 takes
  // upper to 21 and pulls lower to 21 with it. The 47/30 row starts already crossed: upper cannot
  // move further, yet lower is still brought to 47.
  const Row rows[] = {
      {"7 up", '7', 5, 20, 4, 20},
      {"7 at the top", '7', 0, 20, 0, 20},
      {"6 down", '6', 5, 20, 6, 20},
      {"6 drags the lower along", '6', 20, 20, 21, 21},
      {"6 at the bottom still pulls the lower", '6', 47, 30, 47, 47},
      {"9 up", '9', 5, 20, 5, 19},
      {"9 pushes the upper along", '9', 20, 20, 19, 19},
      {"9 at the top", '9', 0, 0, 0, 0},
      {"8 down", '8', 5, 20, 5, 21},
      {"8 at the bottom", '8', 5, 47, 5, 47},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RecordingTarget t;
    t.combos = {{"cbupper", r.upper}, {"cblower", r.lower}};
    RadarKeyDown(t, r.key, kNone);
    EXPECT_EQ(t.combos["cbupper"], r.wantUpper);
    EXPECT_EQ(t.combos["cblower"], r.wantLower);
    // The window is redrawn even when a combo is at its end and nothing moved.
    EXPECT_EQ(t.redraws, 1);
  }
}

TEST(KeyMapTest, ViewKeysStepTheCameraAndRedraw) {
  RecordingTarget t;
  t.camera.ViewDist = t.camera.TargetDist = 7000;
  // VK_PRIOR is Page Up and VK_NEXT Page Down; they change the distance by 200 in opposite
  // directions.
  RadarKeyDown(t, VK_PRIOR, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewDist, 7200);
  RadarKeyDown(t, VK_NEXT, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewDist, 7000);
  t.camera.ViewDist = 6600;
  // A step across the date line lands exactly on the opposite edge and does not carry the rest
  // over: right from 179.8 gives -180, and left from there gives 180.
  t.camera.ViewLon = 179.8f;
  RadarKeyDown(t, VK_RIGHT, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewLon, -180);
  RadarKeyDown(t, VK_LEFT, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewLon, 180);
  // The latitude starts at 0, and one step at this distance is half a degree.
  RadarKeyDown(t, VK_UP, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewLat, 0.5f);
  RadarKeyDown(t, VK_DOWN, kNone);
  EXPECT_FLOAT_EQ(t.camera.ViewLat, 0);
  EXPECT_EQ(t.redraws, 6);
}

TEST(KeyMapTest, OpenGLDescriptorLinesEndWithLineFeeds) {
  // The last line ends with a line feed too, and none of them has a carriage return.
  EXPECT_EQ(OpenGLDescriptorText("Mesa", "2.1", "llvmpipe"),
            "OEM: Mesa\nVersion: 2.1\nRenderer: llvmpipe\n");
}

}  // namespace
