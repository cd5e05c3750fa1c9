/*
 * Turns the state of one aircraft into a line of fields joined by colons, and splits such a line
 * again. FormatFeedLine lets FeedFields put each value at its fixed index and JoinFields string
 * them together. A value that is not known leaves its field empty but in place, so later fields
 * keep their index. Nothing is escaped: SplitFeedLine gives back the joined fields only if none of
 * them contains a colon.
 */
#include "demofeed/feed_line.h"

#include <charconv>
#include <cmath>

namespace demofeed {
namespace {

std::string IntText(long long value) { return std::to_string(value); }

// Fixed-point text with "." whatever the locale.
std::string FixedText(double value, int decimals) {
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

int RoundDeg(double deg) {
  const int d = static_cast<int>(std::nearbyint(deg));
  // The remainder keeps the sign of d, hence the added 360: -10 becomes 350. Rounding comes first,
  // so 359.6 turns into 360 and then 0.
  return ((d % 360) + 360) % 360;
}

// "F350" style label of an altitude in feet.
std::string AltitudeLabelText(int altitudeFt) {
  // Adding 50 rounds to the nearest hundred: 34960 ft gives F350, and 4500 ft gives F045 with one
  // zero filled in.
  const std::string hundreds = IntText((altitudeFt + 50) / 100);
  const std::size_t zeros = hundreds.size() < 3 ? 3 - hundreds.size() : 0;
  return std::string("F").append(zeros, '0').append(hundreds);
}

// Hundreds of ft/min, cut towards zero, "+" in front of a climb.
std::string HundredsRateText(int fpm) {
  // 1250 gives "+12" and -1250 gives "-12". A climb below 100 ft/min still shows its sign, as
  // "+0".
  const std::string text = IntText(fpm / 100);
  return fpm > 0 ? "+" + text : text;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::vector<std::string> FeedFields(const AircraftState& a, const std::string& stationId) {
  // All fields start empty, and kFeedLineFields must be at least 84 because index 83 is written
  // below.
  std::vector<std::string> f(kFeedLineFields);
  f[0] = a.hex;
  f[1] = a.category;
  f[2] = a.callsign;
  f[3] = std::string("0");
  f[4] = std::string(a.adsb ? "5" : "");
  f[5] = std::string("0");
  f[6] = std::string("0");
  f[7] = a.squawk;
  // An unknown position stays empty rather than becoming 0, 0, which would be a real place; its
  // ages further down follow the same condition.
  if (a.hasPosition) {
    f[8] = FixedText(a.lat, 5);
    f[9] = FixedText(a.lon, 5);
  }
  f[12] = AltitudeLabelText(a.altitudeFt);
  f[13] = IntText(a.altitudeFt);
  f[14] = std::string("0");
  f[15] = std::string("0");
  if (a.adsb) {
    f[10] = std::string("8");
    f[11] = std::string("1");
    f[16] = IntText(a.gnssDiffFt);
    // The difference carries its own sign: 35000 ft with -200 gives 34800.
    f[17] = IntText(a.altitudeFt + a.gnssDiffFt);
    f[18] = std::string("0");
    f[19] = IntText(a.vrateFpm);
    f[20] = HundredsRateText(a.vrateFpm);
    f[22] = IntText(RoundDeg(a.trackDeg));
    f[27] = IntText(std::lround(a.gspeedKt));
  }
  // Independent of the adsb block, so an aircraft can fill both groups, one or neither.
  if (a.ehs) {
    f[23] = IntText(RoundDeg(a.headingDeg));
    f[25] = IntText(std::lround(a.iasKt));
    f[26] = IntText(std::lround(a.tasKt));
    f[28] = IntText(a.machMilli);
    f[30] = std::string("0");
    f[31] = std::string("0");
    f[32] = IntText(a.selectedAltFt / 100);
    f[34] = std::string("1013");
  }
  for (int i = 36; i <= 42; ++i) f[i].assign(1, '0');  // no emergency, ident or marks; airborne
  f[50] = Flag(a.ehs);
  f[51] = Flag(a.ehs);
  f[52] = Flag(a.ehs);
  if (a.hasPosition) {
    f[64] = IntText(a.positionAgeSec);
    f[65] = IntText(a.positionAgeSec + 1);
  }
  if (a.ehs) {
    for (int i : {74, 75, 76}) f[i] = IntText(a.ehsAgeSec);
  }
  f[82] = IntText(a.seenLevel);
  f[83] = stationId;
  return f;
}

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ':';
    line += fields[i];
  }
  return line;
}

std::string FormatFeedLine(const AircraftState& aircraft, const std::string& stationId) {
  return JoinFields(FeedFields(aircraft, stationId));
}

// Empty fields are kept: "a::b" gives three fields, a colon at the end adds an empty last one, and
// an empty line gives one empty field.
std::vector<std::string> SplitFeedLine(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = line.find(':', start);
    if (colon == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, colon - start));
    start = colon + 1;
  }
}

}  // namespace demofeed
