#pragma once
// The QNH and transition-altitude lists of the Configuration window and the
// conversion between its hectopascal and inch lists. The inch list holds
// hundredths of an inch of mercury (2992 is 29.92 inHg). Item i of each list:
//   hPa    1060 - i  (1060 .. 948)
//   inch   3131 - i  (3131 .. 2799)
//   TA     24500, 24000, 23500 ... 3500, 3000 feet
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

constexpr int kHpaFirst = 1060;
constexpr int kHpaCount = 113;
constexpr int kInchFirst = 3131;
constexpr int kInchCount = 333;
constexpr int kTransitionCount = 44;
// Hundredths of an inch of mercury per hectopascal.
constexpr double kInchPerHpa = 2.953;

std::vector<std::string> HpaItems();
std::vector<std::string> InchItems();
std::vector<std::string> TransitionAltitudeItems();

// Index into the inch list for the text of the hPa box: 3130 - Round(h * 2.953),
// a text that is no number counting as 1. The shown value is one above the
// rounded product (1013 gives 2992). The index may lie outside the list.
int InchIndexForHpaText(std::string_view hpaText);
// Index into the hPa list for the text of the inch box: 1060 - Round(n / 2.953).
int HpaIndexForInchText(std::string_view inchText);

// Index of a value in its list; may lie outside the list.
inline int HpaIndexOf(int hpa) { return kHpaFirst - hpa; }
inline int InchIndexOf(int inch) { return kInchFirst - inch; }
inline bool InHpaList(int index) { return index >= 0 && index < kHpaCount; }
inline bool InInchList(int index) { return index >= 0 && index < kInchCount; }

}  // namespace torvask
