#include "receiver/decoder/receiver_text.h"

#include <charconv>
#include <cmath>

#include "platform/text_helpers.h"
#include "version.h"

namespace pellwin {

std::string IntOrEmpty(std::int32_t value) {
  return value < -998 ? std::string() : std::to_string(value);
}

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

std::string ShortestFixed(double value) {
  if (!std::isfinite(value) || value == 0.0) return "0";
  // 15 significant digits in scientific form, then placed as fixed notation.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";

  std::string out = negative ? "-" : "";
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointAt), '0');
    out += digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    out += digits;
    out.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointAt));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(pointAt));
  }
  return out;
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
  const DateTimeParts p = DecodeDateTime(value);
  const DateTimeParts dayOnly{p.year, p.month, p.day};
  const auto days = static_cast<std::int64_t>(std::llround(EncodeDateTime(dayOnly)));
  const std::int64_t stamp =
      (days - 25569) * 86400 + p.hour * 3600 + p.minute * 60 + p.second - 7200;
  return static_cast<std::int32_t>(stamp);
}

}  // namespace pellwin
