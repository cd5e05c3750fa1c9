/*
 * Copies the state of a radar window's controls into a plain RadarControls that a frame can use
 * without touching widgets. Small readers, one for each kind of control, look a control up by
 * object name and write into a field that already holds its default. ReadRadarControls() runs them
 * all, so one missing control fails the whole read. ButtonChecked() does the same for a single
 * button of a window found by name.
 */
#include "display/radar_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "tools/windows/window_lookup.h"
#include "traffic/settings/control_names.h"
#include "ui/check_list_box.h"
#include "ui/controls.h"

namespace torvask {

namespace {

using radar_frame::RadarControls;

void ReadButton(const QWidget& window, const char* name, bool& value) {
  value = RequireControl<const QAbstractButton>(&window, name).isChecked();
}

// A combo without a selected line leaves the default.
void ReadIndex(const QWidget& window, const char* name, int& value) {
  const auto& c = RequireControl<const QComboBox>(&window, name);
  if (c.currentIndex() >= 0) value = c.currentIndex();
}

// Reads no further than the shorter of array and list. With 5 marks and 3 lines, marks 3 and 4
// keep their defaults; with 8 lines, the last 3 are ignored.
template <std::size_t N>
void ReadMarks(const QWidget& window, const char* name, std::array<bool, N>& marks) {
  const auto& list = RequireControl<const CheckListBox>(&window, name);
  const int lines = std::min<int>(int(N), list.count());
  for (int i = 0; i < lines; ++i) marks[std::size_t(i)] = list.checked(i);
}

}  // namespace

RadarControls ReadRadarControls(const QWidget& window) {
  using namespace radar_control;
  RadarControls c;
  ReadMarks(window, cbcolors, c.colorLines);
  const auto& colors = RequireControl<const CheckListBox>(&window, cbcolors);
  // User line k sits at kLineUserFirst + k in the same list as the fixed colour lines. A shorter
  // list leaves the remaining texts as they were.
  for (int k = 0; k < radar_frame::kUserColorLines; ++k) {
    const int line = radar_frame::kLineUserFirst + k;
    if (line < colors.count()) c.userColorTexts[std::size_t(k)] = colors.itemText(line);
  }
  ReadMarks(window, cboutlines, c.outlines);
  ReadMarks(window, cbwaypoints, c.waypoints);
  ReadIndex(window, cbupper, c.upperIndex);
  ReadIndex(window, cblower, c.lowerIndex);
  ReadIndex(window, cbvector, c.vectorIndex);
  ReadIndex(window, cbtrails1, c.trailStepIndex);
  ReadIndex(window, cbrings, c.ringsIndex);
  ReadIndex(window, cbfont, c.fontIndex);
  // Pairs each control name with the field it fills. The pointers lead into c, so the loop must
  // run before c is returned.
  const std::pair<const char*, bool*> buttons[] = {
      {oksymbol, &c.oksymbol},     {xsymbol, &c.xsymbol},
      {gndsymbol, &c.gndsymbol},   {spbshowregs, &c.spbshowregs},
      {spbstacklist, &c.spbstacklist},
      {cbinner, &c.inner},         {okvector, &c.okvector},
      {xvector, &c.xvector},       {gndvector, &c.gndvector},
      {oktrails, &c.oktrails},     {xtrails, &c.xtrails},
      {gndtrails, &c.gndtrails},   {usercolorshowonly, &c.usercolorshowonly},
      {spbdiamonds, &c.spbdiamonds}, {spbhideall, &c.spbhideall},
      {cbatctrails, &c.atctrails}, {cbuserstyle, &c.userstyle},
      {cbworld, &c.world},         {cbautoheight, &c.autoheight}};
  for (const auto& [name, value] : buttons) ReadButton(window, name, *value);
  return c;
}

const QWidget& RequireTopLevelWindow(const char* window) {
  if (const QWidget* w = FindTopLevelWindow(window)) return *w;
  throw std::logic_error(std::string("no window ") + window);
}

// The window is looked up first, so a missing window is reported as such and not as a missing
// control.
bool ButtonChecked(const char* window, const char* control) {
  return RequireControl<const QAbstractButton>(&RequireTopLevelWindow(window), control).isChecked();
}

}  // namespace torvask
