/*
 * Converts between time points, day-count doubles and calendar parts, and reads the system's
 * clocks. Calendar work goes through a whole number of days since 1970-01-01, which DaysFromCivil
 * and CivilFromDays turn from and into year, month and day. The double values are that count
 * shifted by kUnixEpochDays, with the time of day as the fraction.
 */
#include "platform/clock.h"

#include <cmath>
#include <ctime>

namespace {
using namespace std::chrono;

// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kMsPerDay = 86400000.0;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, so a leap day is the last
  // day of its year. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so a negative z is moved down first to get the era below it
  // and keep doe in 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
}  // namespace

Clock::TimePoint SystemClock::nowUtc() const { return system_clock::now(); }

int SystemClock::localOffsetSec(TimePoint at) const {
  const std::time_t t = system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

std::uint64_t SystemClock::tickMs() const {
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Clock& DefaultClock() {
  static SystemClock clock;
  return clock;
}

TDateTime ToDateTime(Clock::TimePoint t) {
  // The cast drops what is finer than a millisecond.
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  return kUnixEpochDays + static_cast<double>(ms) / kMsPerDay;
}

Clock::TimePoint FromDateTime(TDateTime dt) {
  const auto ms = static_cast<std::int64_t>(std::llround((dt - kUnixEpochDays) * kMsPerDay));
  return Clock::TimePoint{milliseconds(ms)};
}

TDateTime UtcDateTime(const Clock& clock) { return ToDateTime(clock.nowUtc()); }

TDateTime LocalDateTime(const Clock& clock) {
  const auto now = clock.nowUtc();
  // The offset is looked up for this very moment, so a change to or from summer time is followed.
  // The sum is a local reading, no longer a UTC time point.
  return ToDateTime(now + seconds(clock.localOffsetSec(now)));
}

TDateTime EncodeDateTime(const DateTimeParts& p) {
  const double days = static_cast<double>(DaysFromCivil(p.year, p.month, p.day)) + kUnixEpochDays;
  const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  return days + ms / kMsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime dt) {
  // Round to the millisecond first, so 0.9999999 of a day does not become 23:59:59.999.
  const auto totalMs = static_cast<std::int64_t>(std::llround((dt - kUnixEpochDays) * kMsPerDay));
  std::int64_t days = totalMs / 86400000;
  std::int64_t msOfDay = totalMs % 86400000;
  // A moment before 1970 leaves a negative remainder: 25568.75 is -21600000 ms, so days 0 becomes
  // -1 and the rest 64800000, which is 1969-12-31 18:00.
  if (msOfDay < 0) {
    msOfDay += 86400000;
    --days;
  }
  DateTimeParts p;
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(msOfDay / 3600000);
  p.minute = static_cast<int>(msOfDay / 60000 % 60);
  p.second = static_cast<int>(msOfDay / 1000 % 60);
  p.millisecond = static_cast<int>(msOfDay % 1000);
  // 1970-01-01 was a Thursday (5 with Sunday = 1).
  p.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
  return p;
}

Clock::TimePoint UtcTimePoint(int year, int month, int day, int hour, int minute, int second,
                              int millisecond) {
  // Whole-number arithmetic throughout, so no millisecond is lost to rounding in a double.
  const std::int64_t ms = DaysFromCivil(year, month, day) * 86400000LL +
                          ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
  return Clock::TimePoint{milliseconds(ms)};
}
