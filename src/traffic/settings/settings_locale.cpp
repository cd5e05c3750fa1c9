/*
 * Finds the decimal sign of the user's environment and turns reals and date-times into text for
 * the settings file. A date-time is first rounded to whole seconds, then the same rounded value
 * goes through the pattern formatter twice, once for the date and once for the time. The functions
 * share no state.
 */
#include "traffic/settings/settings_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cmath>

#include "platform/text_helpers.h"

namespace torvask {

char SystemDecimalSeparator() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  // newlocale returns null when the environment names a locale that is not installed.
  if (loc == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  // Only a separator of one byte fits the char result; a longer one falls back to ".". It is
  // copied before freelocale, since radix may point into the locale's data.
  const char sep = radix && radix[0] && !radix[1] ? radix[0] : '.';
  freelocale(loc);
  return sep;
}

std::string FormatSettingsReal(double value, char decimalSeparator) {
  std::string text = FloatToStrDot(value);
  if (decimalSeparator != '.')
    for (char& c : text)
      if (c == '.') c = decimalSeparator;
  return text;
}

namespace {

std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  while (text.size() < width) text.insert(text.begin(), '0');
  return text;
}

std::size_t RunLength(std::string_view pattern, std::size_t at) {
  std::size_t n = 1;
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[at])));
  while (at + n < pattern.size() &&
         std::tolower(static_cast<unsigned char>(pattern[at + n])) == c)
    ++n;
  return n;
}

}  // namespace

std::string FormatDatePattern(TDateTime value, std::string_view pattern, bool minutesForM) {
  const DateTimeParts p = DecodeDateTime(value);
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    // A run of the same letter in either case is one field: "d" gives 5, "dd" gives 05, and longer
    // runs also give 05.
    const std::size_t n = RunLength(pattern, i);
    const std::size_t width = n >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        // For 2007, "yyyy" gives 2007 and shorter runs give 07.
        out += n >= 4 ? Digits(p.year, 4) : Digits(p.year % 100, 2);
        break;
      case 'm':
        out += Digits(minutesForM ? p.minute : p.month, width);
        break;
      case 'd':
        out += Digits(p.day, width);
        break;
      case 'h':
        out += Digits(p.hour, width);
        break;
      case 'n':
        out += Digits(p.minute, width);
        break;
      case 's':
        out += Digits(p.second, width);
        break;
      default:
        // Taken from the pattern, not from c, which keeps capitals.
        out.append(pattern.substr(i, n));
        break;
    }
    i += n;
  }
  return out;
}

std::string FormatSettingsDateTime(TDateTime value, const SettingsLocale& locale) {
  // Whole seconds: the time part shows no fraction.
  const TDateTime rounded = std::floor(value * 86400.0 + 0.5) / 86400.0;
  return FormatDatePattern(rounded, locale.dateFormat, false) + " " +
         FormatDatePattern(rounded, locale.timeFormat, true);
}

}  // namespace torvask
