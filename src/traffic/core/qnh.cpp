#include "traffic/core/qnh.h"

#include <cmath>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

// Round to the nearest integer, halves to even. Typed numbers can be huge;
// anything that far out lands outside the lists all the same.
int RoundEven(double v) {
  constexpr double kLimit = 1e9;
  if (!(v > -kLimit && v < kLimit)) return v < 0 ? -static_cast<int>(kLimit) : static_cast<int>(kLimit);
  return static_cast<int>(std::nearbyint(v));
}

std::vector<std::string> Countdown(int first, int count) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(first - i));
  return items;
}

}  // namespace

std::vector<std::string> HpaItems() { return Countdown(kHpaFirst, kHpaCount); }

std::vector<std::string> InchItems() { return Countdown(kInchFirst, kInchCount); }

std::vector<std::string> TransitionAltitudeItems() {
  std::vector<std::string> items;
  items.reserve(kTransitionCount);
  for (int t = 24000; t >= 3000; t -= 1000) {
    items.push_back(std::to_string(t + 500));
    items.push_back(std::to_string(t));
  }
  return items;
}

int InchIndexForHpaText(std::string_view hpaText) {
  const int h = StrToIntOr1(hpaText);
  return (kInchFirst - 1) - RoundEven(h * kInchPerHpa);
}

int HpaIndexForInchText(std::string_view inchText) {
  const int n = StrToIntOr1(inchText);
  return kHpaFirst - RoundEven(n / kInchPerHpa);
}

}  // namespace torvask
