#pragma once
// Time stamps of accepted frames: microseconds since the time base (the local
// time of day at which counting started), counted from the buffers each tuner
// has handled; the gap to the tuner's previous frame; and the offset history
// that measures the time difference between the two tuners.
// GUI thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace pellwin {

enum class Tuner : int { A = 0, B = 1 };

inline constexpr int kPageSamples = 1'024'000;  // samples of one capture buffer

class FrameTimes {
 public:
  // Time base := local time of day in microseconds (whole milliseconds);
  // buffer counters and previous-frame times cleared.
  void InitTimeBase(const Clock& clock);
  // Back to "not set"; the next buffer takes a new time base.
  void Reset();
  // Start of a decoder run: sets the time base when it is not set and counts the buffer.
  void BeginBuffer(Tuner tuner, const Clock& clock);

  std::int64_t timeBase() const { return timeBase_; }
  std::uint64_t bufferCount(Tuner tuner) const { return tuners_[Index(tuner)].buffers; }

  // Sample index of sample i of the current buffer; 0 on overflow.
  std::int64_t SampleTime(Tuner tuner, int i) const;
  // Frame time in microseconds: 2,000,000 samples a second (Mode-S) or
  // 2,068,965 (Mode A/C).
  static std::int64_t ModeSTime(std::int64_t sampleIndex) { return sampleIndex / 2; }
  static std::int64_t ModeACTime(std::int64_t sampleIndex);
  // Gap to the tuner's previous frame, capped at 99,999; remembers the time.
  std::int64_t Gap(Tuner tuner, std::int64_t time);
  // "hh:nn:ss.mmm.uuu" of a frame time.
  std::string TimeOfDayText(std::int64_t time) const;

 private:
  static std::size_t Index(Tuner t) { return static_cast<std::size_t>(t); }
  struct PerTuner {
    std::uint64_t buffers = 0;
    std::int64_t previousTime = 0;
  };
  std::int64_t timeBase_ = 0;
  std::array<PerTuner, 2> tuners_{};
};

// "%5d" of the gap, or 5 blanks for 99,999.
std::string GapText(std::int64_t gap);
// The same, or "....." for 99,999.
std::string GapDotText(std::int64_t gap);

// The last 20 position frames of each tuner with their times, oldest first.
class OffsetHistory {
 public:
  static constexpr int kDepth = 20;
  void PushMessage(Tuner tuner, const std::uint8_t* frame);
  void PushTime(Tuner tuner, std::int64_t time);
  // First index of the tuner's history whose frame equals this one, or -1.
  int Find(Tuner tuner, const std::uint8_t* frame) const;
  std::int64_t TimeAt(Tuner tuner, int index) const;

 private:
  struct PerTuner {
    std::array<std::array<std::uint8_t, 14>, kDepth> frames{};
    std::array<std::int64_t, kDepth> times{};
  };
  std::array<PerTuner, 2> tuners_{};
};

// Status text of a measured offset d (microseconds) between the tuners:
// "Offset: A-B: 1.234 ms [A]" with the ending of the tuner that measured it.
std::string OffsetText(std::int64_t d, Tuner measuredBy);

}  // namespace pellwin
