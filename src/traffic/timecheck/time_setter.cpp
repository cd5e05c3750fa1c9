/*
 * Sets the system's real-time clock from a UTC time point.
 */
#include "traffic/timecheck/time_setter.h"

#include <time.h>

namespace torvask {

bool SystemTimeSetter::setUtc(Clock::TimePoint utc) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(utc.time_since_epoch()).count();
  // Refusing 1970 and earlier also keeps tv_nsec from being negative below.
  if (ns <= 0) return false;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1000000000LL);
  ts.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return ::clock_settime(CLOCK_REALTIME, &ts) == 0;
}

}  // namespace torvask
