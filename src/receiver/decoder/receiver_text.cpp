/*
 * Formats numbers, flags, versions and times as text that does not depend on the locale. The
 * OrEmpty functions test for the "not received" sentinels first and only then format. Reals all
 * pass through WriteShortestFixed, which works in a caller's buffer without allocating;
 * ShortestFixed and FloatOrEmpty wrap it. No state is shared, so the functions can be called in
 * any order.
 */
#include "receiver/decoder/receiver_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/text_helpers.h"
#include "version.h"

namespace pellwin {

std::string IntOrEmpty(std::int32_t value) {
  return value < -998 ? std::string() : std::to_string(value);
}

// The lower limit is for quantities that can really fall below -999: -1984 is printed here but
// would be empty in IntOrEmpty.
std::string IntOrEmpty5(std::int32_t value) {
  return value < -99998 ? std::string() : std::to_string(value);
}

std::string IntOrEmptyDot0(std::int32_t value) {
  return value < -998 ? std::string() : std::to_string(value) + ".0";
}

std::string FlagOrEmpty(std::int32_t value) {
  if (value < -998) return {};
  return (value % 2 != 0) ? "-1" : "0";
}

// Writes no terminating zero, so the returned length is the only end mark. Infinities and NaN
// become "0", as does negative zero.
std::size_t WriteShortestFixed(double value, char* out) {
  if (!std::isfinite(value) || value == 0.0) {
    out[0] = '0';
    return 1;
  }
  // 15 significant digits in scientific form, then placed as fixed notation.
  char sci[32];
  const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const char* const sciEnd = res.ptr;
  const char* const ePos = std::find(static_cast<const char*>(sci), sciEnd, 'e');
  const bool negative = sci[0] == '-';
  char digits[16];
  int count = 0;
  for (const char* c = sci; c < ePos; ++c) {
    if (*c >= '0' && *c <= '9') digits[count++] = *c;
  }
  int exponent = 0;
  // from_chars rejects a leading plus sign, so it is skipped; a minus sign has to stay.
  std::from_chars(ePos + 1 + (ePos[1] == '+'), sciEnd, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  if (count == 1 && digits[0] == '0') {
    out[0] = '0';
    return 1;
  }

  char* o = out;
  if (negative) *o++ = '-';
  // The exponent decides where the point goes. 47.5 has digits 475 and exponent 1, so two digits
  // stand before the point; 0.05 has digit 5 and exponent -2, so pointAt is -1 and one zero
  // follows "0."; 1200 has digits 12 and pointAt 4, so two zeros are appended.
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    *o++ = '0';
    *o++ = '.';
    o = std::fill_n(o, -pointAt, '0');
    o = std::copy_n(digits, count, o);
  } else if (pointAt >= count) {
    o = std::copy_n(digits, count, o);
    o = std::fill_n(o, pointAt - count, '0');
  } else {
    o = std::copy_n(digits, pointAt, o);
    *o++ = '.';
    o = std::copy(digits + pointAt, digits + count, o);
  }
  return static_cast<std::size_t>(o - out);
}

std::string ShortestFixed(double value) {
  char text[kShortestFixedMax];
  return std::string(text, WriteShortestFixed(value, text));
}

std::string FloatOrEmpty(double value) {
  return value <= -999.0 ? std::string() : ShortestFixed(value);
}

std::string BoolToDigit(bool value) { return value ? "1" : "0"; }

std::optional<double> DotTextToFloat(std::string_view text) { return ParseRealDot(text); }

namespace {
std::string ReplaceChar(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out) {
    if (c == from) c = to;
  }
  return out;
}
}  // namespace

std::string DecimalToDot(std::string_view text, char decimalSeparator) {
  return ReplaceChar(text, decimalSeparator, '.');
}

std::string DotToDecimal(std::string_view text, char decimalSeparator) {
  return ReplaceChar(text, '.', decimalSeparator);
}

std::string VersionText() {
  return "V " + std::to_string(version::kMajor) + "." + std::to_string(version::kMinor) + "." +
         std::to_string(version::kPatch) + ".0";
}

double Log10(double value) { return std::log10(value); }

TDateTime GetUtcTime(const Clock& clock) { return UtcDateTime(clock); }

std::int32_t DateTimeToStamp(TDateTime value) {
  // Splitting into calendar parts first keeps the seconds whole; milliseconds are dropped.
  const DateTimeParts p = DecodeDateTime(value);
  const DateTimeParts dayOnly{p.year, p.month, p.day};
  // Only the date is encoded, and rounding removes any floating-point residue before the integer
  // arithmetic. Day 25570 at 02:00:00 gives 86400 + 7200 - 7200 = 86400.
  const auto days = static_cast<std::int64_t>(std::llround(EncodeDateTime(dayOnly)));
  const std::int64_t stamp =
      (days - 25569) * 86400 + p.hour * 3600 + p.minute * 60 + p.second - 7200;
  return static_cast<std::int32_t>(stamp);
}

}  // namespace pellwin
