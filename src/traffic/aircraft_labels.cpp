/*
 * Turns the text fields of an aircraft into the short texts of its label. The functions share no
 * state and can be called in any order. A missing or implausible input mostly gives an empty text
 * rather than an error.
 */
#include "traffic/aircraft_labels.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/text_helpers.h"
#include "traffic/feed_numbers.h"

namespace {

// Strips control characters as well as blanks. The cast keeps bytes from 0x80 up from counting as
// negative and being stripped too.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A whole decimal number and nothing else (blanks around allowed).
bool TryParseInt(std::string_view s, int& out) {
  s = TrimView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // from_chars takes no leading plus, hence the removal above. Trailing text as in "12x" stops it
  // short of the end, and an overflow sets `ec`; both are refused.
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

double Rad(double deg) { return deg * std::numbers::pi / 180.0; }
double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }

struct CategoryRow {
  std::string_view category, symbol;
};
constexpr CategoryRow kCategorySymbols[] = {
    {"A1", " ,"}, {"A2", " '"}, {"A3", " ;"}, {"A4", " %"}, {"A5", " \""}, {"A6", " |"},
    {"A7", " x"}, {"B-", " u"}, {"B1", " g"}, {"B2", " ^"}, {"B3", " p"}, {"B4", " g"},
    {"B6", " ]"}, {"B7", " ["}, {"C0", " ."}, {"C-", " ."}, {"C1", " e"}, {"C2", " v"},
    {"C3", " o"},
};

}  // namespace

char FirstCharOr0(std::string_view text) { return text.empty() ? '0' : text.front(); }

std::string SignedText(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::string(text);
  std::string s = "+";
  s += text;
  return s;
}

// The result points into the constant table, so it stays valid; an unlisted category gives an
// empty view.
std::string_view CategorySymbol(std::string_view category) {
  for (const auto& row : kCategorySymbols)
    if (row.category == category) return row.symbol;
  return {};
}

std::string_view NicClass(std::string_view field) {
  // Compared as whole text, so "10" is not taken for "1", while "12" or " 7" matches no class.
  const std::string_view s = field.substr(0, 3);
  if (s == "1") return "VLO";
  if (s == "2" || s == "3" || s == "4") return "LO";
  if (s == "5" || s == "6" || s == "7") return "MID";
  if (s == "8" || s == "9" || s == "10" || s == "11") return "HI";
  if (s == "0") return "XXX";
  return {};
}

std::string ZeroPad3(std::string_view text) {
  if (text.size() == 1) return "00" + std::string(text);
  if (text.size() == 2) return "0" + std::string(text);
  return std::string(text);
}

// With a limit of 30, 25 gives "25>" and -25 gives "<25"; values from -1 to 1 or beyond the limit
// give "=".
std::string BankText(std::string_view field, int limit) {
  const int n = ReadInt(field);
  if (n >= 2 && n <= limit) return std::to_string(n) + ">";
  if (n <= -2 && n >= -limit) return "<" + std::to_string(-n);
  return "=";
}

std::string AltitudeLabel(std::string_view alt, std::string_view qnh, std::string_view ta,
                          std::string_view ground) {
  if (TrimView(ground) != "0") return "G---";
  if (alt.empty() || qnh.empty() || ta.empty()) return {};
  const int q = ReadInt(qnh);
  const int t = ReadInt(ta);
  // Adding 50 makes the later division by 100 round to the nearest hundred feet. The raised value
  // also meets the `ta` test: 35000 ft with `ta` 5000 gives 35050 and "F350".
  int c = RoundEven(ReadReal(alt) + 50.0);
  if (t < c) {
    if (c <= 100) return "F000";
    if (c < 1000) return "F00" + std::to_string(c / 100);
    if (c > 9999) return "F" + std::to_string(c / 100);
    return "F0" + std::to_string(c / 100);
  }
  // At 3000 ft and 1023 hPa, 3050 + 280 = 3330 gives "A033".
  c += RoundEven(q * 28.0 - 28364.0);  // 28 ft per hPa from 1013 hPa
  if (c < 100) return "G000";
  if (c < 1000) return "A00" + std::to_string(c / 100);
  if (c > 9999) return "A" + std::to_string(c / 100);
  return "A0" + std::to_string(c / 100);
}

std::string WindLabel(std::string_view heading, std::string_view track, std::string_view gs,
                      std::string_view tas) {
  if (tas.empty()) return {};
  const int h = ReadInt(heading), k = ReadInt(track);
  const int g = ReadInt(gs), a = ReadInt(tas);
  if (std::abs(a - g) > 250) return {};
  // Drift angle, corrected where the two directions lie either side of north: heading 350 and
  // track 10 give -340, then 20.
  int d = k - h;
  if (h > 300 && k < 60)
    d += 360;
  else if (k > 300 && h < 60)
    d -= 360;
  if (std::abs(d) > 30) return {};
  // Wind vector = ground vector - air vector.
  const double e = g * std::sin(Rad(k)) - a * std::sin(Rad(h));
  const double n = g * std::cos(Rad(k)) - a * std::cos(Rad(h));
  const int speed = RoundEven(std::sqrt(e * e + n * n));
  // The direction the wind blows from. e = 30, n = 30 blows to the north-east and gives 270 - 45 =
  // 225; e = 0 is handled apart to avoid dividing by zero.
  double dir;
  if (e > 0)
    dir = 270.0 - Deg(std::atan(n / e));
  else if (e < 0)
    dir = 90.0 - Deg(std::atan(n / e));
  else
    dir = n > 0 ? 180.0 : 0.0;
  // The remainder turns 360 into 0, shown as "000".
  int d3 = RoundEven(dir) % 360;
  if (d3 < 0) d3 += 360;
  return ZeroPad3(std::to_string(d3)) + "+" + std::to_string(speed);
}

std::string TemperatureLabel(std::string_view tas, std::string_view mach) {
  if (tas.empty() || mach.empty() || mach == "000") return {};
  int t = 0, m = 0;
  if (!TryParseInt(tas, t) || !TryParseInt(mach, m) || m == 0) return {};
  // Solves speed of sound = 38.96 * sqrt(kelvin) knots for the temperature, with `mach` in
  // thousandths: 450 kt at "780" gives a ratio of 14.81, 219.3 K and "-54C".
  const double ratio = t / 38.96 / (m / 1000.0);
  const double kelvinOff = ratio * ratio - 273.15;
  return std::to_string(RoundEven(kelvinOff)) + "C";
}
