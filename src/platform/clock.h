#pragma once
// Injectable clock. Every component that reads the time takes a Clock&, so
// tests and replays can pin it. Date-times at the interfaces of both programs
// are TDateTime values: days since 1899-12-30 00:00, fraction = time of day.
#include <chrono>
#include <cstdint>

using TDateTime = double;

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 7;  // 1 = Sunday ... 7 = Saturday, filled by DecodeDateTime
};

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  // Wall-clock time, UTC.
  virtual TimePoint nowUtc() const = 0;
  // Local time minus UTC, in seconds, at the given moment.
  virtual int localOffsetSec(TimePoint at) const = 0;
  // Milliseconds of a monotonic counter (never jumps when the wall clock is set).
  virtual std::uint64_t tickMs() const = 0;
};

// The machine's clock and time zone.
class SystemClock : public Clock {
 public:
  TimePoint nowUtc() const override;
  int localOffsetSec(TimePoint at) const override;
  std::uint64_t tickMs() const override;
};

// A clock that stands still until moved; the local offset is fixed.
class FakeClock : public Clock {
 public:
  explicit FakeClock(TimePoint start = TimePoint{}, int localOffsetSec = 0)
      : now_(start), offsetSec_(localOffsetSec) {}
  TimePoint nowUtc() const override { return now_; }
  int localOffsetSec(TimePoint) const override { return offsetSec_; }
  std::uint64_t tickMs() const override { return tickMs_; }

  void set(TimePoint t) { now_ = t; }
  void setLocalOffsetSec(int s) { offsetSec_ = s; }
  void advanceMs(std::int64_t ms) {
    now_ += std::chrono::milliseconds(ms);
    tickMs_ += static_cast<std::uint64_t>(ms);
  }

 private:
  TimePoint now_;
  int offsetSec_;
  std::uint64_t tickMs_ = 0;
};

// The process-wide system clock (for production wiring only).
Clock& DefaultClock();

TDateTime ToDateTime(Clock::TimePoint t);
Clock::TimePoint FromDateTime(TDateTime dt);
// UTC and local time of a clock as TDateTime.
TDateTime UtcDateTime(const Clock& clock);
TDateTime LocalDateTime(const Clock& clock);

TDateTime EncodeDateTime(const DateTimeParts& p);
DateTimeParts DecodeDateTime(TDateTime dt);
// Parts of a UTC time point (for tests and formatting).
Clock::TimePoint UtcTimePoint(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);
