/*
 * Checks how a home latitude or longitude typed as a hemisphere letter, degrees and optional
 * minutes becomes signed degrees, or no value when the text is malformed or out of range.
 */
#include "receiver/app/home_location_text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pellwin;

namespace {

TEST(HomeLocationText, Latitudes) {
  const struct {
    const char* text;
    std::optional<double> degrees;
  } cases[] = {
      {"N51 28.123", 51 + 28.123 / 60},
      {"S0 30", -0.5},
      {"N51", 51.0},
      {"N51 ", 51.0},
      {"N89 59.999", 89 + 59.999 / 60},
      {"N90", std::nullopt},
      {"N 51", std::nullopt},  // no degrees after the letter
      {"N", std::nullopt},
      {"", std::nullopt},
      {"X51 2", std::nullopt},
      {"n51 2", std::nullopt},
      {"N5a 2", std::nullopt},
      {"N51 2,5", std::nullopt},
      {"N-5 2", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = ParseHomeLatitude(c.text);
    ASSERT_EQ(got.has_value(), c.degrees.has_value()) << c.text;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.degrees) << c.text;
    }
  }
}

// The sign covers degrees and minutes together: "W179 30" is -(179 + 30 / 60) = -179.5, while a
// full 180 is refused.
TEST(HomeLocationText, Longitudes) {
  EXPECT_DOUBLE_EQ(*ParseHomeLongitude("E7 2.5"), 7 + 2.5 / 60);
  EXPECT_DOUBLE_EQ(*ParseHomeLongitude("W179 30"), -179.5);
  EXPECT_FALSE(ParseHomeLongitude("W180"));
  EXPECT_FALSE(ParseHomeLongitude("N7 2"));
}

}  // namespace
