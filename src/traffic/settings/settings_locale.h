#pragma once
// How reals and date-times look in the settings file: the decimal separator
// of the user's locale and the program's short date format ([Date]
// `Format`). Everything else in the program uses "." whatever the locale;
// only these values of the settings file follow it.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace torvask {

struct SettingsLocale {
  char decimalSeparator = '.';
  std::string dateFormat = "dd.mm.yy";  // [Date] Format
  std::string timeFormat = "hh:nn:ss";  // the locale's time format
};

// The decimal separator of the environment's numeric locale (LC_ALL,
// LC_NUMERIC, LANG); "." when it cannot be told. Changes no global state.
char SystemDecimalSeparator();

// Up to 15 significant digits, the locale's separator.
std::string FormatSettingsReal(double value, char decimalSeparator);

// Date-time text by a pattern of yyyy, yy, mm / m (month), dd / d, hh / h,
// nn / n, ss / s; every other character stands for itself. The date part is
// formatted with `dateFormat` and the time part with `timeFormat`, joined by a blank.
std::string FormatSettingsDateTime(TDateTime value, const SettingsLocale& locale);
std::string FormatDatePattern(TDateTime value, std::string_view pattern, bool minutesForM);

}  // namespace torvask
