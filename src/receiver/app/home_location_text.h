#pragma once
// The home location as the Config dialog takes it: a letter, the whole
// degrees, a blank and the decimal minutes with "." ("N51 28.123",
// "W0 7.5"). Degrees are plain digits, below 90 for a latitude and below 180
// for a longitude; the minutes may be left out.
#include <optional>
#include <string_view>

namespace pellwin {

// Degrees, north positive; none when the text cannot be read.
std::optional<double> ParseHomeLatitude(std::string_view text);
// Degrees, east positive.
std::optional<double> ParseHomeLongitude(std::string_view text);

}  // namespace pellwin
