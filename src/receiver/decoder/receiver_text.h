#pragma once
// Number and time texts of the receiver. Every real is written and read with
// "." as the decimal separator whatever the locale; the values that were not
// received (sentinels -999, -99999, -999.0) become empty texts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace pellwin {

// Empty below -998, else the decimal number.
std::string IntOrEmpty(std::int32_t value);
// Empty below -99,998, else the decimal number.
std::string IntOrEmpty5(std::int32_t value);
// Empty below -998, else the number followed by ".0".
std::string IntOrEmptyDot0(std::int32_t value);
// Empty below -998, else "-1" for an odd value and "0" for an even one.
std::string FlagOrEmpty(std::int32_t value);
// Empty at -999.0 or less, else the shortest decimal text of up to 15
// significant digits, always in fixed notation (no exponent).
std::string FloatOrEmpty(double value);
// The shortest fixed-notation text of up to 15 significant digits.
std::string ShortestFixed(double value);
// The same text written into out, which must hold kShortestFixedMax chars
// (the smallest subnormal needs 341); returns its length.
inline constexpr std::size_t kShortestFixedMax = 344;
std::size_t WriteShortestFixed(double value, char* out);
std::string BoolToDigit(bool value);
// The real written with "."; no value for a text that is no number.
std::optional<double> DotTextToFloat(std::string_view text);
// Replace the given decimal separator by "." and back.
std::string DecimalToDot(std::string_view text, char decimalSeparator);
std::string DotToDecimal(std::string_view text, char decimalSeparator);
// "V " + major.minor.release.build of the program.
std::string VersionText();
double Log10(double value);
// The clock's UTC time as a date-time.
TDateTime GetUtcTime(const Clock& clock);
// Seconds since 1970-01-01 00:00 minus two hours, as a 32-bit integer.
std::int32_t DateTimeToStamp(TDateTime value);

}  // namespace pellwin
