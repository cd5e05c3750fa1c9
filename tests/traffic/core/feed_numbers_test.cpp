/*
 * Holds the feed's number readers to the general text helpers: for each sample, valid or not, both
 * must give the same value.
 */
#include "traffic/core/feed_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text_helpers.h"

using namespace torvask;

namespace {

TEST(FeedNumbers, ReadRealSameAsTheFullReading) {
  const char* texts[] = {"0",     "-0",    "52.5",   "-6.2701", "+12",   "53.421312345",
                         ".5",    "5.",    ".",      "",        "-",     " 5",
                         "1e3",   "12a",   "0.1",    "0.3",     "359.99", "123456789012345",
                         "1234567890123456", "1.2.3", "-+1",    "0.000001"};
  for (const char* t : texts) {
    const double want = StrToFloatDot(t), got = ReadReal(t);
    // Zero and minus zero compare equal, so the sign bit is compared separately; otherwise "-0"
    // read as plain 0 would pass.
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << t;
    EXPECT_EQ(got, want) << t;
  }
}

TEST(FeedNumbers, ReadIntSameAsTheFullReading) {
  // The samples include both ends of the 32-bit range and 2147483648, one past the upper end.
  const char* texts[] = {"0",  "-0",  "431", "-12", "+7",         "",           "-",
                         " 5", "5 ", "12a", "$1F", "2147483647", "2147483648", "-2147483648",
                         "999999999", "1000000000", "1.5"};
  for (const char* t : texts) EXPECT_EQ(ReadInt(t), StrToIntOr1(t)) << t;
}

}  // namespace
