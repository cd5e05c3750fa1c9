/*
 * Keeps time for the demodulator by counting samples per tuner instead of reading the clock for
 * each frame. BeginBuffer must run once for each buffer before SampleTime is asked about samples
 * in it; the first call also fixes the wall-clock base that TimeOfDayText adds. Separately,
 * OffsetHistory remembers the latest frames and times of each tuner, so that a frame heard by both
 * can be looked up and the difference shown by OffsetText.
 */
#include "receiver/demod/frame_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pellwin {

void FrameTimes::InitTimeBase(const Clock& clock) {
  const DateTimeParts p = DecodeDateTime(LocalDateTime(clock));
  const std::int64_t msOfDay = ((p.hour * 60LL + p.minute) * 60LL + p.second) * 1000LL + p.millisecond;
  // The base is in microseconds since local midnight, and the counters restart with it so that
  // both count from the same moment.
  timeBase_ = msOfDay * 1000;
  tuners_ = {};
}

void FrameTimes::Reset() {
  timeBase_ = 0;
  tuners_ = {};
}

void FrameTimes::BeginBuffer(Tuner tuner, const Clock& clock) {
  // A base of 0 means "not set", which is how Reset makes the next buffer read the clock again.
  if (timeBase_ == 0) InitTimeBase(clock);
  tuners_[Index(tuner)].buffers += 1;
}

std::int64_t FrameTimes::SampleTime(Tuner tuner, int i) const {
  // Only the low 16 bits of the counter's upper half take part.
  const auto counter = static_cast<std::int64_t>(tuners_[Index(tuner)].buffers & 0xFFFF'FFFF'FFFFULL);
  std::int64_t index = 0;
  if (__builtin_mul_overflow(counter, std::int64_t{kPageSamples}, &index)) return 0;
  if (__builtin_add_overflow(index, std::int64_t{i}, &index)) return 0;
  return index;
}

std::int64_t FrameTimes::ModeACTime(std::int64_t sampleIndex) {
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(sampleIndex) * 0.48333333));
}

// Stores the time as the new reference, so a call is not repeatable: a second one with the same
// time returns 0. Gaps above 99999 are capped to that value, which GapText shows as blanks.
std::int64_t FrameTimes::Gap(Tuner tuner, std::int64_t time) {
  PerTuner& t = tuners_[Index(tuner)];
  std::int64_t gap = time - t.previousTime;
  t.previousTime = time;
  return gap > 99999 ? 99999 : gap;
}

std::string FrameTimes::TimeOfDayText(std::int64_t time) const {
  const std::int64_t total = time + timeBase_;
  // Hours stay unwrapped until printing, because the smaller units are found by subtracting them.
  // A total of 90061002003 has 25 hours and prints as "01:01:01.002.003".
  const std::int64_t h = total / 3'600'000'000LL;
  const std::int64_t minutes = total / 60'000'000LL - h * 60;
  const std::int64_t seconds = total / 1'000'000LL - h * 3600 - minutes * 60;
  const std::int64_t ms = total / 1000 - h * 3'600'000LL - minutes * 60'000 - seconds * 1000;
  const std::int64_t us = total - h * 3'600'000'000LL - minutes * 60'000'000LL - seconds * 1'000'000LL - ms * 1000;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld.%03lld", static_cast<long long>(h % 24),
                static_cast<long long>(minutes), static_cast<long long>(seconds), static_cast<long long>(ms),
                static_cast<long long>(us));
  return buf;
}

std::string GapText(std::int64_t gap) {
  if (gap == 99999) return "     ";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5lld", static_cast<long long>(gap));
  return buf;
}

std::string GapDotText(std::int64_t gap) { return gap == 99999 ? "....." : GapText(gap); }

// Slot 0 is the oldest and drops out; the newest goes last. Frames and times are shifted
// separately, so each PushMessage needs its PushTime, or an index from Find points at another
// frame's time. All 14 bytes are read, whatever the frame's length.
void OffsetHistory::PushMessage(Tuner tuner, const std::uint8_t* frame) {
  auto& frames = tuners_[static_cast<std::size_t>(tuner)].frames;
  for (int i = 0; i + 1 < kDepth; ++i) frames[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(i + 1)];
  std::memcpy(frames[kDepth - 1].data(), frame, 14);
}

void OffsetHistory::PushTime(Tuner tuner, std::int64_t time) {
  auto& times = tuners_[static_cast<std::size_t>(tuner)].times;
  for (int i = 0; i + 1 < kDepth; ++i) times[static_cast<std::size_t>(i)] = times[static_cast<std::size_t>(i + 1)];
  times[kDepth - 1] = time;
}

// Searches from the oldest slot, so of equal frames the earliest wins. The -1 for no match must
// not be passed to TimeAt, which does not check its index.
int OffsetHistory::Find(Tuner tuner, const std::uint8_t* frame) const {
  const auto& frames = tuners_[static_cast<std::size_t>(tuner)].frames;
  for (int i = 0; i < kDepth; ++i) {
    if (std::memcmp(frames[static_cast<std::size_t>(i)].data(), frame, 14) == 0) return i;
  }
  return -1;
}

std::int64_t OffsetHistory::TimeAt(Tuner tuner, int index) const {
  return tuners_[static_cast<std::size_t>(tuner)].times[static_cast<std::size_t>(index)];
}

std::string OffsetText(std::int64_t d, Tuner measuredBy) {
  // Thousandths of a millisecond are whole microseconds: exact without a real.
  const long long us = std::llabs(static_cast<long long>(d));
  char buf[64];
  std::snprintf(buf, sizeof buf, "Offset: A-B: %lld.%03lld ms [%c]", us / 1000, us % 1000,
                measuredBy == Tuner::A ? 'A' : 'B');
  return buf;
}

}  // namespace pellwin
