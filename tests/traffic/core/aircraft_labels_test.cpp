/*
 * Feeds text fields of an aircraft through the label functions and compares the exact text that
 * comes back. Most checks are tables of inputs with the wanted result, so a new case is a new row.
 * The functions take raw text, so the rows also cover empty, non-numeric and out-of-range fields.
 * Such input mostly yields an empty label, with exceptions pinned here: AltitudeHundreds gives -9
 * and BankText reads letters as 1.
 */
#include "traffic/core/aircraft_labels.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

struct AltCase {
  const char *alt, *qnh, *ta, *ground, *want;
};

TEST(AltitudeLabel, Table) {
  // The correction is 28 ft for each hPa away from 1013. In the last row 987 hPa add 27636 ft to
  // 2147483000, giving 2147510636. That exceeds a 32-bit integer, so the sum needs a wider type
  // before it is cut to hundreds.
  const AltCase cases[] = {
      {"35000", "1013", "5000", "0", "F350"},
      {"2950", "1003", "5000", "0", "A027"},  // 3000 - 280 ft
      {"35000", "1013", "5000", "1", "G---"},
      {"35000", "1013", "5000", " 0 ", "F350"},
      {"5500", "1013", "5000", "0", "F055"},
      {"700", "1013", "500", "0", "F007"},
      {"20", "1013", "0", "0", "F000"},
      {"100", "1013", "5000", "0", "A001"},
      {"0", "1013", "5000", "0", "G000"},
      {"12000", "1013", "18000", "0", "A120"},
      {"", "1013", "5000", "0", ""},
      {"3000", "", "5000", "0", ""},
      {"3000", "1013", "", "0", ""},
      // Beyond any integer: no value, never "G000".
      {"9e+99", "1013", "5000", "0", ""},
      {"-9e+99", "1013", "5000", "0", ""},
      {"3000", "99999999", "5000", "0", ""},
      // The QNH correction of a near-limit altitude does not overflow.
      {"2147483000", "2000", "2147483647", "0", "A21475106"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AltitudeLabel(c.alt, c.qnh, c.ta, c.ground), c.want)
        << c.alt << " " << c.qnh << " " << c.ta << " gnd '" << c.ground << "'";
}

struct WindCase {
  const char *heading, *track, *gs, *tas, *want;
};

// Halves go to the even hundred: 3550 ft is 35.5 and gives 36, while 3450 ft is 34.5 and gives 34.
// Text without a number gives -9.
TEST(AltitudeHundreds, Table) {
  const struct {
    const char* feet;
    int want;
  } cases[] = {
      {"35000", 350}, {"3550", 36}, {"3450", 34}, {"49", 0}, {"-150", -2}, {"", -9}, {"abc", -9},
  };
  for (const auto& c : cases) EXPECT_EQ(AltitudeHundreds(c.feet), c.want) << "'" << c.feet << "'";
}

TEST(WindLabel, Table) {
  // The wind is the ground vector minus the air vector, named by where it comes from. With 400 kt
  // on both and directions 350 and 010, the difference is 2 * 400 * sin(10), about 139 kt towards
  // the east, hence 270+139.
  const WindCase cases[] = {
      {"090", "100", "400", "420", "021+74"},
      {"090", "130", "400", "420", ""},   // 40 degrees apart
      {"090", "100", "400", "700", ""},   // 300 kt apart
      {"090", "100", "400", "", ""},
      {"350", "010", "400", "400", "270+139"},  // across north: 20 degrees apart
      {"000", "000", "450", "400", "180+50"},   // pure tail wind from the south
      {"000", "000", "400", "450", "000+50"},   // pure head wind from the north
      {"090", "100", "-2147483648", "2147483647", ""},  // far apart, not an overflow
  };
  for (const auto& c : cases)
    EXPECT_EQ(WindLabel(c.heading, c.track, c.gs, c.tas), c.want)
        << c.heading << " " << c.track << " " << c.gs << " " << c.tas;
}

TEST(TemperatureLabel, Table) {
  // Read as 450 kt at Mach 0.780, the speed of sound is about 577 kt, which belongs to roughly 219
  // K or -54 C. The second value is a divisor, so zero must give no label.
  EXPECT_EQ(TemperatureLabel("450", "780"), "-54C");
  EXPECT_EQ(TemperatureLabel("450", "000"), "");
  EXPECT_EQ(TemperatureLabel("450", "0"), "");
  EXPECT_EQ(TemperatureLabel("", "780"), "");
  EXPECT_EQ(TemperatureLabel("45x", "780"), "");
  EXPECT_EQ(TemperatureLabel("450", "7.8"), "");
  EXPECT_EQ(TemperatureLabel("2147483647", "1"), "");  // beyond any integer
}

TEST(FieldTexts, NicClassCategoryPaddingAndBank) {
  EXPECT_EQ(NicClass("1"), "VLO");
  EXPECT_EQ(NicClass("4"), "LO");
  EXPECT_EQ(NicClass("7"), "MID");
  EXPECT_EQ(NicClass("11"), "HI");
  // Zero has a text of its own, while 12, past the highest class, gives none.
  EXPECT_EQ(NicClass("0"), "XXX");
  EXPECT_EQ(NicClass("12"), "");
  EXPECT_EQ(NicClass(""), "");
  EXPECT_EQ(CategorySymbol("A5"), " \"");
  EXPECT_EQ(CategorySymbol("C2"), " v");
  EXPECT_EQ(CategorySymbol("B5"), "");
  EXPECT_EQ(ZeroPad3("5"), "005");
  EXPECT_EQ(ZeroPad3("45"), "045");
  EXPECT_EQ(ZeroPad3(""), "");
  // The second argument is the largest bank still shown: 269 exceeds 268 and falls back to "=",
  // yet 300 passes under 318. The sign becomes the side of the arrow, and one degree either way
  // counts as level.
  EXPECT_EQ(BankText("45", 268), "45>");
  EXPECT_EQ(BankText("1", 268), "=");
  EXPECT_EQ(BankText("269", 268), "=");
  EXPECT_EQ(BankText("300", 318), "300>");
  EXPECT_EQ(BankText("-45", 268), "<45");
  EXPECT_EQ(BankText("-1", 268), "=");
  EXPECT_EQ(BankText("abc", 268), "=");  // reads as 1
  EXPECT_EQ(SignedText("-5"), "-5");
  EXPECT_EQ(SignedText("75"), "+75");
  EXPECT_EQ(FirstCharOr0(""), '0');
}

}  // namespace
