/*
 * Converts calendar fields to a count of days since 30 December 1899 and back, then checks the
 * clock readings built on that count. FakeClock moves only by advanceMs here, so the expected
 * values can be fixed in advance.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(DateTime, KnownDatesMatchTheirDayNumbers) {
  // Days of the week count from Sunday as 1, so a Thursday is 5 and a Saturday 7.
  struct Case { int y, m, d; double days; int dayOfWeek; };
  const Case cases[] = {
      {1899, 12, 30, 0.0, 7},   // the epoch, a Saturday
      {1970, 1, 1, 25569.0, 5}, // a Thursday
      {2000, 2, 29, 36585.0, 3},
      {2026, 12, 17, 46373.0, 5},
  };
  for (const auto& c : cases) {
    DateTimeParts p;
    p.year = c.y; p.month = c.m; p.day = c.d;
    EXPECT_DOUBLE_EQ(EncodeDateTime(p), c.days) << c.y << "-" << c.m << "-" << c.d;
    const auto back = DecodeDateTime(c.days);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
    EXPECT_EQ(back.dayOfWeek, c.dayOfWeek) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecond) {
  const auto p = DecodeDateTime(EncodeDateTime({2026, 12, 17, 23, 59, 59, 999}));
  EXPECT_EQ(p.day, 17);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 59);
  EXPECT_EQ(p.millisecond, 999);
}

TEST(FakeClock, LocalTimeAddsTheOffset) {
  FakeClock clock(UtcTimePoint(2026, 12, 17, 10, 0, 0), 3600);
  // 3600 seconds are 1/24 of a day; the tolerance of 1e-9 days is under a tenth of a millisecond.
  EXPECT_NEAR(LocalDateTime(clock) - UtcDateTime(clock), 1.0 / 24.0, 1e-9);
  clock.advanceMs(1500);
  EXPECT_EQ(clock.tickMs(), 1500u);
  EXPECT_EQ(DecodeDateTime(UtcDateTime(clock)).second, 1);
}
