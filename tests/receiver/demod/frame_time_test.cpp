/*
 * Checks the time keeping for two tuners: a shared time base, sample positions counted per tuner,
 * the gaps between frames, and a short history used to find the same frame again. BeginBuffer must
 * run before sample times make sense, because it advances the buffer count they are built on.
 */
#include "receiver/demod/frame_time.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

TEST(FrameTimes, TimeBaseIsTakenOnceFromTheLocalClock) {
  // One millisecond before local midnight, so adding 1.234567 s to the base passes 24 hours and
  // leaves 1.233567 s.
  FakeClock clock(UtcTimePoint(2026, 12, 17, 22, 59, 59, 999), 3600);
  FrameTimes times;
  times.BeginBuffer(Tuner::A, clock);
  EXPECT_EQ(times.timeBase(), ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 999'000);
  clock.advanceMs(5000);
  times.BeginBuffer(Tuner::A, clock);
  EXPECT_EQ(times.bufferCount(Tuner::A), 2u);
  EXPECT_EQ(times.timeBase(), ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 999'000);
  // Past midnight the hours wrap.
  EXPECT_EQ(times.TimeOfDayText(1'234'567), "00:00:01.233.567");
  times.Reset();
  EXPECT_EQ(times.timeBase(), 0);
  EXPECT_EQ(times.bufferCount(Tuner::A), 0u);
}

TEST(FrameTimes, SampleIndexAndFrameTimes) {
  FakeClock clock(UtcTimePoint(2026, 12, 17, 1, 0, 0));
  FrameTimes times;
  times.BeginBuffer(Tuner::B, clock);
  times.BeginBuffer(Tuner::B, clock);
  // Two buffers of 1,024,000 samples each, plus 7. Tuner A has begun none, so its index is just 7.
  EXPECT_EQ(times.SampleTime(Tuner::B, 7), 2 * 1'024'000 + 7);
  EXPECT_EQ(times.SampleTime(Tuner::A, 7), 7);
  EXPECT_EQ(FrameTimes::ModeSTime(2'048'007), 1'024'003);
  EXPECT_EQ(FrameTimes::ModeACTime(20'689), 10'000);
}

TEST(FrameTimes, GapsAreCapped) {
  FrameTimes times;
  // Each call also remembers its time for that tuner, even when the result is capped. The next gap
  // is thus 580,000 - 500,000, and an earlier time gives a negative gap.
  EXPECT_EQ(times.Gap(Tuner::A, 500'000), 99'999);
  EXPECT_EQ(times.Gap(Tuner::A, 580'000), 80'000);
  EXPECT_EQ(times.Gap(Tuner::A, 570'000), -10'000);
  EXPECT_EQ(times.Gap(Tuner::B, 1), 1);
}

TEST(FrameTimes, GapTexts) {
  // The cap value means "too long to show" and is printed as five blanks or dots, keeping the
  // column width.
  EXPECT_EQ(GapText(99'999), "     ");
  EXPECT_EQ(GapDotText(99'999), ".....");
  EXPECT_EQ(GapText(80'000), "80000");
  EXPECT_EQ(GapText(0), "    0");
  EXPECT_EQ(GapDotText(42), "   42");
}

TEST(OffsetHistory, FindsTheFirstEqualFrame) {
  OffsetHistory h;
  std::uint8_t a[14] = {0x8D, 1}, b[14] = {0x8D, 2};
  // New entries go in at index 19 and push older ones down. Message and time are pushed
  // separately, so they must be pushed in pairs for an index to match both.
  h.PushMessage(Tuner::A, a);
  h.PushTime(Tuner::A, 100);
  h.PushMessage(Tuner::A, b);
  h.PushTime(Tuner::A, 200);
  EXPECT_EQ(h.Find(Tuner::A, a), 18);
  EXPECT_EQ(h.TimeAt(Tuner::A, 18), 100);
  EXPECT_EQ(h.Find(Tuner::A, b), 19);
  EXPECT_EQ(h.Find(Tuner::B, a), -1);
  // With 19 more frames there have been 21, one more than the history holds, so the first has
  // dropped out.
  for (int n = 0; n < 19; ++n) h.PushMessage(Tuner::A, b);
  EXPECT_EQ(h.Find(Tuner::A, a), -1);
}

TEST(OffsetHistory, Text) {
  // The sign is dropped from the number; the tuner is shown in the brackets.
  EXPECT_EQ(OffsetText(-1234, Tuner::B), "Offset: A-B: 1.234 ms [B]");
  EXPECT_EQ(OffsetText(5, Tuner::A), "Offset: A-B: 0.005 ms [A]");
}

}  // namespace
