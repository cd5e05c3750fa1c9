/*
 * Reads plain decimal numbers in a single pass over the text. Anything outside the simple form,
 * such as an empty text, a stray character or too many digits, is handed whole to the general text
 * helpers, which then decide the result.
 */
#include "traffic/core/feed_numbers.h"

#include <cstdint>

#include "platform/text_helpers.h"

namespace torvask {

int ReadInt(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) i = 1;
  // Nine digits give at most 999999999, which fits an int, so the loop cannot overflow.
  if (i == text.size() || text.size() - i > 9) return StrToIntOr1(text);
  int value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return StrToIntOr1(text);
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

double ReadReal(std::string_view text) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) i = 1;
  std::uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      decimals += dot ? 1 : 0;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return StrToFloatDot(text);
    }
  }
  // Longer texts may have wrapped the mantissa, but it is dropped here. The limit also keeps
  // decimals within kPow10.
  if (digits == 0 || digits > 15) return StrToFloatDot(text);
  // "53.4213" gives 534213 with 4 decimals, divided by 1e4.
  const double v = static_cast<double>(mantissa) / kPow10[decimals];
  return negative ? -v : v;
}


}  // namespace torvask
