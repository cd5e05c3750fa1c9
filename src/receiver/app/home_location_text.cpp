/*
 * Reads a typed coordinate into signed degrees. Latitude and longitude share one parser and differ
 * only in their two letters and their degree limit; an empty result means the text was refused.
 */
#include "receiver/app/home_location_text.h"

#include <algorithm>
#include <charconv>

#include "platform/text_helpers.h"

namespace pellwin {

namespace {

std::optional<double> ParseCoordinate(std::string_view text, char positive, char negative,
                                      int degreeLimit) {
  if (text.size() <= 1 || (text[0] != positive && text[0] != negative)) return std::nullopt;
  std::string_view rest = text.substr(1);
  auto blank = rest.find(' ');
  // Without a blank, find() gives npos and substr() takes the whole rest, so "N51" reads as 51
  // degrees and no minutes.
  std::string_view degreesText = rest.substr(0, blank);
  // At most three plain digits get through, so from_chars() below can neither fail nor overflow
  // and its result is not checked.
  if (degreesText.empty() || degreesText.size() > 3 ||
      !std::all_of(degreesText.begin(), degreesText.end(),
                   [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int degrees = 0;
  std::from_chars(degreesText.data(), degreesText.data() + degreesText.size(), degrees);
  if (degrees >= degreeLimit) return std::nullopt;
  double minutes = 0.0;
  if (blank != std::string_view::npos) {
    std::string_view minutesText = rest.substr(blank + 1);
    auto first = minutesText.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      minutesText = minutesText.substr(first, minutesText.find_last_not_of(' ') - first + 1);
      auto value = ParseRealDot(minutesText);
      if (!value) return std::nullopt;
      minutes = *value;
    }
  }
  // The sign comes from the letter, not from the degrees, so it survives zero degrees: "W0 7.5"
  // gives -(0 + 7.5 / 60) = -0.125.
  double sign = text[0] == negative ? -1.0 : 1.0;
  return sign * (degrees + minutes / 60.0);
}

}  // namespace

std::optional<double> ParseHomeLatitude(std::string_view text) {
  return ParseCoordinate(text, 'N', 'S', 90);
}

std::optional<double> ParseHomeLongitude(std::string_view text) {
  return ParseCoordinate(text, 'E', 'W', 180);
}

}  // namespace pellwin
