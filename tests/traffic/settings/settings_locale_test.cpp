/*
 * Pins the text form of settings values: reals with at most fifteen significant digits and a given
 * separator, date-times by the locale's format strings, and the decimal separator the system
 * locale yields.
 */
#include "traffic/settings/settings_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace torvask;

namespace {

struct RealCase {
  double value;
  char separator;
  const char* text;
};

TEST(SettingsLocale, RealsUpToFifteenDigitsWithTheLocaleSeparator) {
  // The float cast widens 53.6 to 53.599998474121094, which fifteen digits turn into
  // 53.5999984741211; without the cast the text would be 53.6.
  const RealCase cases[] = {
      {static_cast<float>(53.6), '.', "53.5999984741211"},
      {static_cast<float>(53.6), ',', "53,5999984741211"},
      {7000.0, ',', "7000"},
      {-12.5, ',', "-12,5"},
      {60.22, '.', "60.22"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(FormatSettingsReal(c.value, c.separator), c.text) << c.value << " sep " << c.separator;
}

TEST(SettingsLocale, DateTimesFollowTheShortDateFormat) {
  const TDateTime t = EncodeDateTime({2026, 3, 7, 9, 5, 4, 600});
  SettingsLocale locale;
  EXPECT_EQ(FormatSettingsDateTime(t, locale), "07.03.26 09:05:05");  // seconds rounded
  locale.dateFormat = "yyyy-mm-dd";
  EXPECT_EQ(FormatSettingsDateTime(t, locale), "2026-03-07 09:05:05");
  locale.dateFormat = "d/m/yyyy";
  locale.timeFormat = "h:nn";
  EXPECT_EQ(FormatSettingsDateTime(t, locale), "7/3/2026 9:05");
}

TEST(SettingsLocale, SystemSeparatorOfTheCLocaleOrAnUnknownOneIsDot) {
  // Only the C locales can be relied on here; an unknown name falls back.
  for (const char* name : {"C", "POSIX", "xx_NOWHERE.UTF-8"}) {
    // LC_ALL overrides the other locale variables, so the result does not depend on the LANG of
    // the machine.
    setenv("LC_ALL", name, 1);
    EXPECT_EQ(SystemDecimalSeparator(), '.') << name;
  }
  unsetenv("LC_ALL");
}

}  // namespace
