#pragma once
// Setting the PC clock, behind an interface so that nothing but the program
// itself can reach the real one: tests use a recording fake.
#include "platform/clock.h"

namespace torvask {

class TimeSetter {
 public:
  virtual ~TimeSetter() = default;
  // Sets the system clock to the given UTC time; false when it was not set.
  virtual bool setUtc(Clock::TimePoint utc) = 0;
};

// The real system clock (CLOCK_REALTIME). Needs the right to set the time
// (CAP_SYS_TIME); without it every call fails and returns false.
class SystemTimeSetter final : public TimeSetter {
 public:
  bool setUtc(Clock::TimePoint utc) override;
};

}  // namespace torvask
