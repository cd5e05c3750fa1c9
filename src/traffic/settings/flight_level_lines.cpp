/*
 * Builds the list of height texts on the first call and returns that same list afterwards.
 */
#include "traffic/settings/flight_level_lines.h"

namespace torvask {

const std::vector<std::string>& FlightLevelLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> levels{"UNL"};
    // Index 0 is UNL, 450 is 1, 000 is 46, GND 47; stored indexes depend on this order.
    for (int level = 450; level >= 0; level -= 10) {
      std::string text = std::to_string(level);
      while (text.size() < 3) text.insert(text.begin(), '0');
      levels.push_back(text);
    }
    levels.push_back("GND");
    return levels;
  }();
  return lines;
}

}  // namespace torvask
