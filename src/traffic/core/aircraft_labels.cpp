/*
 * Turns text fields of an aircraft report into short label texts, plus one altitude number. The
 * functions keep no state. They share a few helpers: Label builds the altitude texts, and ZeroPad3
 * also pads the wind direction. Missing or ill-fitting input gives an empty or fixed result
 * instead of an error. Altitude sums and wind differences are taken in 64 bits, so extreme
 * readings do not overflow.
 */
#include "traffic/core/aircraft_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/text_helpers.h"
#include "traffic/core/feed_numbers.h"

namespace torvask {

namespace {

// Control characters count as blanks too. The unsigned cast keeps bytes from 0x80 up from
// comparing as negative and being cut off. The result is a view into the caller's text.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A whole decimal number and nothing else (blanks around allowed).
bool TryParseInt(std::string_view s, int& out) {
  s = TrimView(s);
  // std::from_chars accepts a leading "-" but no "+".
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The end check refuses "12a", although out then already holds 12, so callers must test the
  // result first.
  return ec == std::errc{} && p == s.data() + s.size();
}


double Rad(double deg) { return deg * std::numbers::pi / 180.0; }
double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }

// A label of a letter, leading zeros and a whole number: "F" "0" 35 -> "F035".
std::string Label(char letter, std::string_view zeros, std::int64_t number) {
  // Room for the letter, two zeros and the 20 characters of the longest 64-bit number.
  char buf[24];
  buf[0] = letter;
  std::size_t n = 1;
  for (char z : zeros) buf[n++] = z;
  n = static_cast<std::size_t>(std::to_chars(buf + n, buf + sizeof buf, number).ptr - buf);
  return std::string(buf, n);
}

}  // namespace

std::string SignedText(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::string(text);
  std::string s = "+";
  s += text;
  return s;
}

std::string_view CategorySymbol(std::string_view category) {
  if (category.size() != 2) return {};
  const char kind = category[0], level = category[1];
  if (kind == 'A') {
    switch (level) {
      case '1': return " ,";
      case '2': return " '";
      case '3': return " ;";
      case '4': return " %";
      case '5': return " \"";
      case '6': return " |";
      case '7': return " x";
    }
  } else if (kind == 'B') {
    switch (level) {
      case '-': return " u";
      case '1': return " g";
      case '2': return " ^";
      case '3': return " p";
      case '4': return " g";
      case '6': return " ]";
      case '7': return " [";
    }
  } else if (kind == 'C') {
    switch (level) {
      case '0':
      case '-': return " .";
      case '1': return " e";
      case '2': return " v";
      case '3': return " o";
    }
  }
  return {};
}

// The text must match exactly: "8" gives "HI", while "08" and "12" give the empty class.
std::string_view NicClass(std::string_view field) {
  const std::string_view s = field.substr(0, std::min<std::size_t>(field.size(), 3));
  if (s.size() == 1) {
    switch (s[0]) {
      case '0': return "XXX";
      case '1': return "VLO";
      case '2':
      case '3':
      case '4': return "LO";
      case '5':
      case '6':
      case '7': return "MID";
      case '8':
      case '9': return "HI";
    }
  } else if (s == "10" || s == "11") {
    return "HI";
  }
  return {};
}

std::string ZeroPad3(std::string_view text) {
  // An empty text stays empty and does not become "000".
  if (text.size() != 1 && text.size() != 2) return std::string(text);
  std::string padded(3, '0');
  padded.replace(3 - text.size(), text.size(), text);
  return padded;
}

std::string BankText(std::string_view field, int limit) {
  const int n = ReadInt(field);
  // With limit 45, "12" gives "12>", "-12" gives "<12", and both "1" and "50" give "=".
  char buf[24];
  if (n >= 2 && n <= limit) {
    // One byte of buf is held back for the ">".
    char* end = std::to_chars(buf, buf + sizeof buf - 1, n).ptr;
    *end++ = '>';
    return std::string(buf, end);
  }
  if (n <= -2 && n >= -limit) {
    buf[0] = '<';
    return std::string(buf, std::to_chars(buf + 1, buf + sizeof buf, -n).ptr);
  }
  return "=";
}

std::string AltitudeLabel(std::string_view alt, std::string_view qnh, std::string_view ta,
                          std::string_view ground) {
  // Tested before the missing texts, so an empty ground field also gives "G---".
  if (TrimView(ground) != "0") return "G---";
  if (alt.empty() || qnh.empty() || ta.empty()) return {};
  const int q = ReadInt(qnh);
  const int t = ReadInt(ta);
  // An altitude or QNH beyond any integer counts as no value.
  const std::optional<int> feet = RoundToInt(ReadReal(alt) + 50.0);
  if (!feet) return {};
  std::int64_t c = *feet;
  // Above the transition altitude the label is a flight level and the QNH plays no part. c already
  // holds the added 50, so with ta 5000 an altitude of 4951 gives "F050".
  if (t < c) {
    if (c <= 100) return "F000";
    if (c < 1000) return Label('F', "00", c / 100);
    if (c > 9999) return Label('F', "", c / 100);
    return Label('F', "0", c / 100);
  }
  const std::optional<int> qnhFeet = RoundToInt(q * 28.0 - 28364.0);  // 28 ft per hPa from 1013 hPa
  if (!qnhFeet) return {};
  // Altitude 3000 at QNH 1023 gives 3050 + 280 = 3330, so "A033". Negative sums end as "G000" on
  // the next line.
  c += *qnhFeet;
  if (c < 100) return "G000";
  if (c < 1000) return Label('A', "00", c / 100);
  if (c > 9999) return Label('A', "", c / 100);
  return Label('A', "0", c / 100);
}

std::string WindLabel(std::string_view heading, std::string_view track, std::string_view gs,
                      std::string_view tas) {
  if (tas.empty()) return {};
  // Wide enough that no difference of two readings overflows.
  const std::int64_t h = ReadInt(heading), k = ReadInt(track);
  const std::int64_t g = ReadInt(gs), a = ReadInt(tas);
  if (std::abs(a - g) > 250) return {};
  std::int64_t d = k - h;
  // Brings the drift across north into range: heading 350 and track 10 give -340, which becomes
  // 20. Without this the 30 degree limit below would refuse it.
  if (h > 300 && k < 60)
    d += 360;
  else if (k > 300 && h < 60)
    d -= 360;
  if (std::abs(d) > 30) return {};
  // Wind vector = ground vector - air vector.
  const double e = double(g) * std::sin(Rad(double(k))) - double(a) * std::sin(Rad(double(h)));
  const double n = double(g) * std::cos(Rad(double(k))) - double(a) * std::cos(Rad(double(h)));
  const std::optional<int> speed = RoundToInt(std::sqrt(e * e + n * n));
  if (!speed) return {};
  double dir;
  // The direction is where the wind comes from. The arctangent cannot tell opposite vectors apart,
  // so the sign of e picks the half: e = 10, n = 0 blows east and gives 270. The zero case avoids
  // a division by zero, and calm air gives "000+0".
  if (e > 0)
    dir = 270.0 - Deg(std::atan(n / e));
  else if (e < 0)
    dir = 90.0 - Deg(std::atan(n / e));
  else
    dir = n > 0 ? 180.0 : 0.0;
  int d3 = RoundToInt(dir).value_or(0) % 360;  // dir lies within -90..360
  if (d3 < 0) d3 += 360;
  return ZeroPad3(std::to_string(d3)) + "+" + std::to_string(*speed);
}

std::string TemperatureLabel(std::string_view tas, std::string_view mach) {
  // "000" means no Mach value; the m == 0 test below catches other spellings of zero before the
  // division.
  if (tas.empty() || mach.empty() || mach == "000") return {};
  int t = 0, m = 0;
  if (!TryParseInt(tas, t) || !TryParseInt(mach, m) || m == 0) return {};
  // The ratio is the square root of the temperature in kelvin. Speed 450 and Mach 780 give about
  // 14.81, squared 219.28, so "-54C".
  const double ratio = t / 38.96 / (m / 1000.0);
  const double kelvinOff = ratio * ratio - 273.15;
  const std::optional<int> celsius = RoundToInt(kelvinOff);
  if (!celsius) return {};
  return std::to_string(*celsius) + "C";
}

std::int32_t AltitudeHundreds(std::string_view feet) {
  const std::optional<std::int32_t> value = ParseInteger(feet);
  if (!value) return -9;
  // Under the default rounding mode 1250 feet give 12 and 1350 feet give 14.
  return static_cast<std::int32_t>(std::nearbyint(*value / 100.0));
}

}  // namespace torvask
