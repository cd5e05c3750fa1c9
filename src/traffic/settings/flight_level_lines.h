#pragma once
// The lines of the radar windows' height filter combos (`cbupper`,
// `cblower`): the window builds them and the settings store their indexes.
#include <string>
#include <vector>

namespace torvask {

// "UNL", flight levels 450 down to 000 in steps of 10, "GND": 48 lines.
const std::vector<std::string>& FlightLevelLines();

}  // namespace torvask
