/*
 * Turns the indices of the altitude filter and ring-spacing combos into item texts and numbers,
 * and fills the array defaults of the radar controls. A filter value is parsed back from its
 * item's text, so both come from one list.
 */
#include "radar/frame/frame_inputs.h"

#include "platform/text_helpers.h"

namespace torvask {

namespace radar_frame {

std::string AltitudeFilterItem(int index) {
  if (index == 0) return "UNL";
  if (index == kFilterGndItem) return "GND";
  if (index < 0 || index > kFilterGndItem) return {};
  // Index 1 gives "450"; index 45 gives 10, padded to "010"; index 46 gives "000".
  std::string text = std::to_string(450 - (index - 1) * 10);
  while (text.size() < 3) text.insert(text.begin(), '0');
  return text;
}

int AltitudeFilterValue(int index) {
  const std::string text = AltitudeFilterItem(index);
  if (text == "UNL") return 999;
  if (text == "GND") return 0;
  return StrToIntOr1(text);
}

std::string RingSpacingItem(int index) {
  static const char* const kItems[] = {"10", "20", "30", "40", "50", "60", "80", "100"};
  if (index < 0 || index >= int(std::size(kItems))) return {};
  return kItems[index];
}

RadarControls::RadarControls() {
  colorLines.fill(true);
  for (int k = 0; k < kUserColorLines; ++k)
    userColorTexts[std::size_t(k)] = "User" + std::to_string(k + 1);
  outlines.fill(true);
  waypoints.fill(true);
}

}  // namespace radar_frame

}  // namespace torvask
