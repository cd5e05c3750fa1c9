/*
 * Turns weather reports, clock times, bearings, the view position and the server states into the
 * strings a radar frame lays over its picture. The weather box comes back as placed texts, already
 * split for the panel's width; the other results are bare strings that the caller places.
 * StatusLines gathers several of them into one block in display order. Nothing is kept here
 * between calls.
 */
#include "radar/scene_texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text_helpers.h"
#include "radar/map_files.h"

namespace {

std::string Fixed(double value, int decimals) {
  char buf[64];
  // to_chars writes "." in every locale and adds no terminating zero, so the string must end at
  // r.ptr. The callers pass values that came from a float, at most 39 digits before the point,
  // which fits the buffer.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// 1-based copy from `first` to the end.
std::string From(std::string_view text, int first) {
  return SafeCopy(text, first, int(text.size()));
}

// Right-aligned in at least `width` characters, never cut (as "%3d" does).
std::string AtLeast(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string TwoDigits(int v) { return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10); }

std::string TimeOfDay(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  return TwoDigits(p.hour) + ":" + TwoDigits(p.minute) + ":" + TwoDigits(p.second);
}

// A TAF on one or two lines: characters 12 to L - 1, then from L on.
void AddTaf(std::vector<PlacedText>& out, const std::string& taf, int l, float yOne, float yFirst,
            float ySecond) {
  // With l = 40, a TAF of 53 characters or more is split: 28 characters (12 to 39), then the rest
  // from 40, so none is lost or doubled at the break. Up to 52 characters stay on one line.
  if (int(taf.size()) > l + 12) {
    out.push_back({SafeCopy(taf, 12, l - 12), 4, yFirst});
    out.push_back({From(taf, l), 4, ySecond});
  } else {
    out.push_back({From(taf, 12), 4, yOne});
  }
}

std::string MetarLine(std::string metar) {
  // Line breaks become blanks so that the report stays on one line and a group that began a new
  // line is still found by its leading blank.
  for (char& c : metar)
    if (c == '\n') c = ' ';
  return metar;
}

}  // namespace

std::vector<PlacedText> WeatherBoxTexts(const WeatherTexts& wx, int panelWidth) {
  std::vector<PlacedText> out;
  // A METAR text that is still loading takes over the whole box, whichever mode is set.
  if (wx.metar.find("Loading") != std::string::npos) {
    out.push_back({"Loading WX data...", 4, 4});
    return out;
  }
  // The 1-based position at which a TAF's second line starts: a panel 301 pixels wide gives 43 - 3
  // = 40.
  const int l = panelWidth / 7 - 3;
  const std::string metar = MetarLine(wx.metar);
  switch (wx.mode) {
    case 0: {
      out.push_back({From(metar, 12), 4, 4});
      std::size_t p = metar.find(" Q");
      if (p == std::string::npos) p = metar.find(" A");
      // p is the 0-based place of the blank, so p + 2 is the 1-based place of the letter after it:
      // " Q1013" yields "Q1013".
      if (p != std::string::npos)
        out.push_back({std::string(TrimMapLine(SafeCopy(metar, int(p) + 2, 5))), 4, 20, "18"});
      break;
    }
    case 1: AddTaf(out, wx.taf, l, 24, 24, 8); break;
    case 2: AddTaf(out, wx.shortTaf, l, 24, 24, 8); break;
    // y counts from the bottom, so the METAR at 27 stands above the TAF lines at 15 and 2.
    case 3:
      out.push_back({From(metar, 12), 4, 27});
      AddTaf(out, wx.taf, l, 12, 15, 2);
      break;
    case 4:
      out.push_back({From(metar, 12), 4, 27});
      AddTaf(out, wx.shortTaf, l, 12, 15, 5);
      break;
    default: break;
  }
  // Texts of 11 characters or fewer show nothing.
  std::erase_if(out, [](const PlacedText& t) { return t.text.empty(); });
  return out;
}

std::string ClockText(TDateTime utc, TDateTime local) {
  return TimeOfDay(utc) + " UTC - " + TimeOfDay(local) + " LT";
}

std::string DirectionFinderText(std::string_view bearingText, std::string_view rangeText) {
  if (bearingText == "?") return {};
  int b = StrToIntOr1(bearingText);
  // Takes off one turn: 405 becomes 45 and prints as "045", while 360 stays "360".
  if (b > 360) b -= 360;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", b);
  // The degree sign is the single Latin-1 byte B0, so this string is not valid UTF-8.
  return "QDR: " + std::string(digits) + "\xB0/" + std::string(rangeText);
}

std::string SeparationModeText(int mode) {
  if (mode == 0) return "----";
  if (mode == 10) return "10NM";
  // The leading blank makes a one-digit mode as wide as "10NM" and "----".
  return " " + std::to_string(mode) + "NM";
}

std::string ViewCentreText(float lat, float lon) {
  // The letter carries the sign, so the digits come from the absolute value. Latitude -5.5 is
  // below 10 only and gives "S05.50"; zero counts as N and E.
  const double alat = std::fabs(double(lat)), alon = std::fabs(double(lon));
  std::string la = lat >= 0 ? "N" : "S";
  for (double limit : {10.0, 1.0})
    if (alat < limit) la += "0";
  std::string lo = lon >= 0 ? "E" : "W";
  for (double limit : {100.0, 10.0, 1.0})
    if (alon < limit) lo += "0";
  return la + Fixed(alat, 2) + " " + lo + Fixed(alon, 2);
}

std::string CycleText(long long cycleMs) { return "Cycle: " + AtLeast(std::to_string(cycleMs), 3) + " ms"; }

std::string AltitudeText(float viewDist) {
  // A view distance of 6472.5 shows as " 100.0", padded to six characters.
  return "Alt: " + AtLeast(Fixed(double(viewDist) - 6372.5, 1), 6) + " km";
}

std::vector<std::string> ServerStatusLines(const std::array<bool, 3>& enabled,
                                           const std::array<int, 3>& serverretry) {
  std::vector<std::string> out;
  for (int n = 0; n < 3; ++n) {
    if (!enabled[std::size_t(n)]) continue;
    const int retry = serverretry[std::size_t(n)];
    const std::string number = "(" + std::to_string(n + 1) + ")";
    // 0 still counts as waiting and shows "in 0 sec". Only the first server drops its number while
    // searching without a countdown.
    if (retry > -1)
      out.push_back("Searching Tavrix " + number + " in " + std::to_string(retry) + " sec");
    else if (retry == -2)
      out.push_back(n == 0 ? "Searching Tavrix ..." : "Searching Tavrix " + number + " ...");
    else
      out.push_back("Connected to Tavrix " + number);
  }
  return out;
}

std::vector<std::string> StatusLines(int tag, float viewLat, float viewLon, float viewDist,
                                     long long cycleMs, const std::array<bool, 3>& enabled,
                                     const std::array<int, 3>& serverretry) {
  std::vector<std::string> out{tag == 2 ? "<RADAR 2>" : "<RADAR 1>", ViewCentreText(viewLat, viewLon),
                               CycleText(cycleMs), AltitudeText(viewDist), ""};
  // The returned vector lives until the loop ends, so its strings can be moved instead of copied.
  for (std::string& s : ServerStatusLines(enabled, serverretry)) out.push_back(std::move(s));
  return out;
}
