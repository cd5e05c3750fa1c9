/*
 * Checks the small conversions between stored values and output text, where reserved negative
 * numbers stand for "unknown" and must come out as an empty string. It also covers number parsing,
 * date stamps taken from the clock, and the version text.
 */
#include "receiver/decoder/receiver_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pellwin;

namespace {

// One value and its expected text from each of four functions. Three of them treat -999 and below
// as unknown, while IntOrEmpty5 gives up only -99999, so that altitudes such as -1000 can still be
// written. The flag text is not a plain non-zero test: -1 and 3 give "-1", but -998 and 38000 give
// "0".
struct IntCase {
  std::int32_t value;
  const char* intOrEmpty;
  const char* intOrEmpty5;
  const char* dot0;
  const char* flag;
};

TEST(ReceiverText, IntegerTexts) {
  const IntCase cases[] = {
      {-99999, "", "", "", ""},   {-99998, "", "-99998", "", ""}, {-1000, "", "-1000", "", ""},
      {-999, "", "-999", "", ""}, {-998, "-998", "-998", "-998.0", "0"}, {-1, "-1", "-1", "-1.0", "-1"},
      {0, "0", "0", "0.0", "0"},  {3, "3", "3", "3.0", "-1"},         {38000, "38000", "38000", "38000.0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntOrEmpty(c.value), c.intOrEmpty) << c.value;
    EXPECT_EQ(IntOrEmpty5(c.value), c.intOrEmpty5) << c.value;
    EXPECT_EQ(IntOrEmptyDot0(c.value), c.dot0) << c.value;
    EXPECT_EQ(FlagOrEmpty(c.value), c.flag) << c.value;
  }
}

// Output keeps at most 15 significant digits and never uses an exponent, so 0.30000000000000004
// becomes 0.3. NaN, infinity and negative zero all become "0". The smallest negative double is the
// longest case at 3 + 323 + 15 = 341 characters.
TEST(ReceiverText, RealsAreShortestFixedNotation) {
  const std::pair<double, std::string> cases[] = {
      {-999.0, ""},
      {-1000.0, ""},
      {0.0, "0"},
      {52.2572, "52.2572"},
      {-3.5, "-3.5"},
      {51.4775123456, "51.4775123456"},
      {0.00001, "0.00001"},
      {-0.000012345, "-0.000012345"},
      {1e20, "100000000000000000000"},
      {0.1, "0.1"},
      {123456789.123456789, "123456789.123457"},
      {9.9999999999999999, "10"},
      {0.30000000000000004, "0.3"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {1.7976931348623157e308, "179769313486232" + std::string(294, '0')},
      {-4.9406564584124654e-324, "-0." + std::string(323, '0') + "494065645841247"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatOrEmpty(value), text) << value;
  // The longest text there is fits the buffer WriteShortestFixed asks for.
  EXPECT_LE(ShortestFixed(-4.9406564584124654e-324).size(), kShortestFixedMax);
}

TEST(ReceiverText, DotTextToFloatReadsOnlyNumbers) {
  EXPECT_DOUBLE_EQ(*DotTextToFloat("52.25"), 52.25);
  EXPECT_DOUBLE_EQ(*DotTextToFloat("-3.9"), -3.9);
  EXPECT_FALSE(DotTextToFloat("52,25").has_value());
  EXPECT_FALSE(DotTextToFloat("N52").has_value());
}

TEST(ReceiverText, DecimalSeparatorSwaps) {
  EXPECT_EQ(DecimalToDot("52,25", ','), "52.25");
  EXPECT_EQ(DotToDecimal("52.25", ','), "52,25");
}

// The stamp is Unix time less 7200 seconds, so earlier moments are negative. The 900 ms in the
// last case are dropped, not rounded up.
TEST(ReceiverText, DateTimeToStampCountsFromTwoHoursAfterTheEpoch) {
  EXPECT_EQ(DateTimeToStamp(EncodeDateTime({1970, 1, 1, 2, 0, 0})), 0);
  EXPECT_EQ(DateTimeToStamp(EncodeDateTime({1970, 1, 1, 0, 0, 0})), -7200);
  EXPECT_EQ(DateTimeToStamp(EncodeDateTime({2026, 12, 17, 4, 5, 6, 900})), 1797480306 - 7200);
}

TEST(ReceiverText, UtcTimeComesFromTheClock) {
  // The one-hour offset is there to show that it is ignored: the hour must stay 4.
  FakeClock clock(UtcTimePoint(2026, 12, 17, 4, 5, 6), 3600);
  const DateTimeParts p = DecodeDateTime(GetUtcTime(clock));
  EXPECT_EQ(p.hour, 4);
  EXPECT_EQ(p.minute, 5);
}

TEST(ReceiverText, VersionTextHasFourNumbers) {
  const std::string v = VersionText();
  EXPECT_EQ(v.rfind("V ", 0), 0u);
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3);
}

TEST(ReceiverText, Log10AndBoolDigit) {
  EXPECT_DOUBLE_EQ(Log10(1000.0), 3.0);
  EXPECT_EQ(BoolToDigit(true), "1");
  EXPECT_EQ(BoolToDigit(false), "0");
}

}  // namespace
