/*
 * Converts between text and numbers independently of the locale, pads and trims text, and lists
 * files by mask. Two strict parsers return an optional; thin wrappers replace a missing value by
 * 1, so their callers cannot tell bad text from a real 1. The list builders share one path:
 * ListFiles walks the folder, MatchesMask filters the names, and the builder cuts off the ending.
 * Nothing is kept between calls, so the functions can be called in any order.
 */
#include "platform/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/cp1252.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes both letter cases; -1 marks a character that is no hexadecimal digit, which ParseInteger
// turns into "no number".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view SkipLeadingBlanks(std::string_view text) {
  // Only the space character is skipped here. A leading tab stays in place and makes both number
  // parsers reject the text.
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view TrimBlanks(std::string_view text) {
  text = SkipLeadingBlanks(text);
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The decimal exponent of the first non-zero digit of a checked real text
// (mantissa digits, optional point, exponent value), used only to tell an
// overflow from an underflow.
long long MagnitudeOf(std::string_view mantissa, long long exponent) {
  // "123.4" with exponent 400 has three whole digits and starts with a non-zero one, so the result
  // is 3 - 0 - 1 + 400 = 402. "0.001" with exponent -400 has one whole digit and three leading
  // zeros: 1 - 3 - 1 - 400 = -403.
  const auto point = mantissa.find('.');
  const long long intDigits =
      static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
  long long position = 0;  // digits counted from the left, skipping the point
  for (char c : mantissa) {
    if (c == '.') continue;
    if (c != '0') return intDigits - position - 1 + exponent;
    ++position;
  }
  return 0;
}

}  // namespace

// Skips leading blanks, takes one optional sign, then reads either "$" and hexadecimal digits or
// decimal digits up to the end of the text. Trailing blanks are not skipped, so "12 " is no
// number.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::string_view s = SkipLeadingBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!s.empty() && s.front() == '$') {
    s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // At most 8 significant hex digits fit.
    const auto significant = s.find_first_not_of('0');
    // Leading zeros do not count towards the limit: "$000000001" has nine digits but one
    // significant one and is accepted. Without this test the shifts below would silently push high
    // digits out.
    if (significant != std::string_view::npos && s.size() - significant > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : s) {
      const int digit = HexValue(c);
      if (digit < 0) return std::nullopt;
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // Hexadecimal is a bit pattern: "$FFFFFFFF" is -1.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after each digit keeps the 64-bit value far from overflow, however long the text is.
    // The bound is one above the largest int32 because "-2147483648" is valid; the same digits
    // without the minus are turned away after the loop.
    if (value > 2147483648ull) return std::nullopt;
  }
  // The negation is done in 64 bits, since 2147483648 has no positive int32 form.
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  if (value > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Checks the whole syntax by hand first and leaves only the conversion to from_chars. The sign is
// kept apart and applied at the end.
std::optional<double> ParseRealDot(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, while "." and the empty
  // text do not.
  if (digits == 0) return std::nullopt;
  const std::string_view mantissa = s.substr(mantissaStart, i - mantissaStart);
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExp = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    while (i < s.size() && IsDigit(s[i])) {
      // The cap keeps a very long exponent from overflowing long long. This value serves only
      // MagnitudeOf; from_chars reads the exponent from the text itself.
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
      ++i;
    }
    if (negativeExp) exponent = -exponent;
  }
  // Trailing text such as the "x" of "1.5x" fails here. "inf" and "nan" have already failed for
  // want of a digit, so from_chars does not get to see them.
  if (i != s.size()) return std::nullopt;

  // from_chars takes no "+", so read from after the sign.
  double value = 0.0;
  const char* begin = s.data() + mantissaStart;
  const auto [end, error] =
      std::from_chars(begin, s.data() + s.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    if (MagnitudeOf(mantissa, exponent) > 0) return std::nullopt;  // too large
    value = 0.0;                                                     // too small: zero
  } else if (error != std::errc{} || end != s.data() + s.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

int StrToIntOr1(std::string_view text) { return ParseInteger(text).value_or(1); }

double StrToFloatDot(std::string_view text) { return ParseRealDot(text).value_or(1.0); }

std::string FloatToStrDot(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero compares equal to zero as well, so it is written without a sign.
  if (value == 0.0) return "0";

  // 15 significant digits, correctly rounded: "d.ddddddddddddddde+x".
  char buf[64];
  // One digit before the point and 14 after it make the 15. The sign is left out by fabs and put
  // back when the text is assembled.
  const auto result =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const auto ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  int exp10 = 0;
  // from_chars accepts a minus but no plus, so the "+" of "e+03" has to go first.
  std::string_view expText = sci.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (value < 0) out += '-';
  // Digits before the point; exponent form outside 0.0001 .. 15 whole digits.
  const int wholeDigits = exp10 + 1;
  // For 1234.5 the digits are "12345" and exp10 is 3, so four whole digits give "1234.5". For
  // 0.00015 the digits are "15" and wholeDigits is -3, which puts three zeros after "0.". For
  // 0.000015 wholeDigits is -4, giving "1.5E-5".
  if (wholeDigits > 15 || wholeDigits < -3) {
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out.append("E").append(std::to_string(exp10));
  } else if (wholeDigits <= 0) {
    out.append("0.").append(static_cast<std::size_t>(-wholeDigits), '0').append(digits);
  } else {
    const auto whole = static_cast<std::size_t>(wholeDigits);
    if (digits.size() <= whole) {
      // Puts back the whole-number zeros removed above: 1200 was reduced to "12" and needs two
      // more to fill four places.
      out.append(digits).append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole).append(".").append(digits, whole);
    }
  }
  return out;
}

std::string SafeCopy(std::string_view text, int first, int count) {
  // Must come before substr, which throws when the start lies beyond the end. A count that runs
  // past the end needs no test, as substr shortens it.
  if (first < 1 || count < 1 || static_cast<std::size_t>(first) > text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count)));
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // The unsigned value is needed for the table lookups below: a byte above 0x7F in a signed char
    // would give a negative index.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string_view TrimBlanksAndControls(std::string_view text) {
  // Compared as unsigned, so that bytes from 0x80 up are not taken for control characters.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The result has exactly `width` bytes: longer text is cut, shorter text gets spaces at the end. A
// width of zero or less gives the empty text.
std::string PadRight(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(text) + std::string(w - text.size(), ' ');
}

std::string PadLeft(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  // Text that is too long loses its right end here too: "12345" at width 3 gives "123".
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

int OctToInt(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '7') return 0;
    // "17" gives 1 * 8 + 7 = 15. The limit is tested after each digit, so the 64-bit value cannot
    // overflow.
    value = value * 8 + static_cast<std::uint64_t>(c - '0');
    // Larger than a 32-bit integer holds: treated like any other bad text.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return 0;
  }
  return static_cast<int>(value);
}

TDateTime UtcNow(const Clock& clock) { return UtcDateTime(clock); }

TDateTime UtcNowFromZone(const Clock& clock, int startOffsetSec) {
  // The offset is subtracted as a fraction of a day: 7200 seconds are 1/12 of a day, so 14:00
  // local time becomes 12:00.
  return LocalDateTime(clock) - startOffsetSec / 86400.0;
}

std::int32_t FileSizeOf(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return 0;
  // Sizes above 2147483647 bytes are reported as that value, so a large file does not turn
  // negative.
  return static_cast<std::int32_t>(
      std::min<std::uintmax_t>(size, std::numeric_limits<std::int32_t>::max()));
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // "*.*" matches every name, also one without a dot.
  if (mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with one back-track point for the last "*".
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  // With "a*bc" and "abcbc", the first "bc" fits but leaves name over. The match then returns to
  // just after the star, lets the star take one more character, and finds the second "bc". Going
  // back to the last star is enough, because an earlier star could gain nothing by taking more.
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || Cp1252ToLower(mask[m]) == Cp1252ToLower(name[n]))) {
      ++m, ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up here, so the match holds only if nothing but stars was left in the mask.
  return m == mask.size();
}

std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view mask) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    std::error_code typeError;
    // An entry whose type cannot be read is kept, because is_directory then returns false.
    if (entry.is_directory(typeError)) continue;
    const std::string name = entry.path().filename().string();
    if (MatchesMask(name, mask)) names.push_back(name);
  }
  return names;
}

namespace {

std::string DropLast(const std::string& name, std::size_t count) {
  // Cuts by length without looking at what is cut; a name no longer than `count` becomes empty.
  return name.substr(0, name.size() > count ? name.size() - count : 0);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return Cp1252LowerCase(text).find(Cp1252LowerCase(part)) != std::string::npos;
}

}  // namespace

std::vector<std::string> ConfigListNames(const std::filesystem::path& folder, std::string_view mask) {
  std::vector<std::string> out;
  for (const auto& name : ListFiles(folder, mask)) {
    // A mask such as "*.ini" also matches "x.sbs.ini", which belongs to the other list. The four
    // characters cut are the length of ".ini", so the mask has to select names with an ending that
    // long.
    if (!ContainsNoCase(name, ".sbs.ini")) out.push_back(DropLast(name, 4));
  }
  return out;
}

std::vector<std::string> SbsConfigListNames(const std::filesystem::path& folder,
                                            std::string_view mask) {
  std::vector<std::string> out;
  // Eight is the length of ".sbs.ini": "x.sbs.ini" becomes "x". The ending is not checked, so the
  // mask must ensure it.
  for (const auto& name : ListFiles(folder, mask)) out.push_back(DropLast(name, 8));
  return out;
}

std::vector<std::string> CalFileListNames(const std::filesystem::path& folder,
                                          std::string_view mask) {
  constexpr std::size_t kMaxEntries = 100;
  std::vector<std::string> out;
  for (auto name : ListFiles(folder, mask)) {
    // Which names make the cut depends on the order in which the file system returns them, as
    // nothing is sorted.
    if (out.size() >= kMaxEntries) break;
    const auto pos = name.find(".clb");
    if (pos != std::string::npos) name.erase(pos, 4);
    out.push_back(std::move(name));
  }
  return out;
}

std::optional<int> RoundToInt(double value) {
  const double rounded = std::nearbyint(value);  // halves to even
  // Both bounds are exact doubles; NaN fails every comparison.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<int>(rounded);
}

std::optional<std::int64_t> RoundToInt64(double value) {
  const double rounded = std::nearbyint(value);
  // 2^63 is exact; the largest int64 is not, so the upper bound is exclusive.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}
