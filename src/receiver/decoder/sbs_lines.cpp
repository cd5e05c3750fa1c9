/*
 * Builds the comma-separated lines for SBS clients from an aircraft entry or from plain texts.
 * Each line starts with the same ten fields from Header, then gets its own fields and CR LF. The
 * date-time text is passed in, normally made by SbsDateTime, and is not checked. The entry is only
 * read, so building a line changes nothing in the table.
 */
#include "receiver/decoder/sbs_lines.h"

#include <cstdio>

#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/receiver_text.h"

namespace pellwin {

namespace {

// The date-time holds a comma of its own, so writing it twice fills fields 7 to 10. The kind must
// supply fields 1 and 2: "MSG,3" does so with a type, "AIR," with an empty one.
std::string Header(std::string_view kind, std::string_view icao, std::string_view dateTime) {
  std::string s;
  s.reserve(128);
  s.append(kind).append(",111,11111,").append(icao).append(",111111,");
  s.append(dateTime).append(",").append(dateTime);
  return s;
}

std::string MsgHeader(int type, const TFlight& f, std::string_view dateTime) {
  return Header("MSG," + std::to_string(type), f.icao, dateTime);
}

}  // namespace

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string SbsDateTime(const Clock& clock) {
  const DateTimeParts p = DecodeDateTime(LocalDateTime(clock));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d,%02d:%02d:%02d.000", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

// Cuts rather than rounds: 47.1234567890123 becomes "47.12345678". This works because the text
// never has an exponent, which a cut could remove and so change the magnitude.
std::string CoordText(double x) { return ShortestFixed(x).substr(0, 11); }

std::string SbsMarkFlag(int mark) {
  if (mark <= kUnknown) return {};
  return mark > 0 ? "-1" : "0";
}

namespace {
template <typename... Parts>
void Append(std::string& s, const Parts&... parts) {
  (s.append(parts), ...);
}
}  // namespace

std::string MsgLine(int type, const TFlight& f, std::string_view dateTime) {
  std::string s = MsgHeader(type, f, dateTime);
  const std::string ground = FlagOrEmpty(f.onground);
  // Fields are found by position, so the comma runs matter: 11 callsign, 12 altitude, 13 speed, 14
  // track, 15 and 16 position, 17 vertical rate, 18 squawk, 19 to 21 alert, emergency and SPI, 22
  // on-ground. Types 1 to 8 all end at field 22; after changing a value, count the commas again.
  switch (type) {
    case 1:
      Append(s, ",", Trim(f.callsign), ",,,,,,,,,,,");
      break;
    case 2:
      // A surface position implies the ground, so field 22 is a fixed -1 instead of the entry's
      // flag.
      Append(s, ",,", IntOrEmpty(f.altitude), ",", IntOrEmptyDot0(f.gspeed), ",", IntOrEmptyDot0(f.track), ",",
             CoordText(f.lat), ",", CoordText(f.lon), ",,,,,,-1");
      break;
    case 3:
      Append(s, ",,", IntOrEmpty(f.altitude), ",,,", CoordText(f.lat), ",", CoordText(f.lon), ",,,",
             SbsMarkFlag(f.alertmark), ",", SbsMarkFlag(f.emergmark), ",", SbsMarkFlag(f.spimark), ",", ground);
      break;
    case 4:
      // The vertical rate needs the five-digit sentinel test, since a fast descent lies below
      // -999.
      Append(s, ",,,", IntOrEmptyDot0(f.gspeed), ",", IntOrEmptyDot0(f.track), ",,,", IntOrEmpty5(f.vrate),
             ",,,,,");
      break;
    case 5:
      Append(s, ",,", IntOrEmpty(f.altitude), ",,,,,,,", SbsMarkFlag(f.alertmark), ",,", SbsMarkFlag(f.spimark),
             ",", ground);
      break;
    case 6:
      Append(s, ",,", IntOrEmpty(f.altitude), ",,,,,,", Trim(f.squawk), ",", SbsMarkFlag(f.alertmark), ",",
             SbsMarkFlag(f.emergmark), ",", SbsMarkFlag(f.spimark), ",", ground);
      break;
    case 7:
      // On-ground is field 22 as in every other line.
      Append(s, ",,", IntOrEmpty(f.altitude), ",,,,,,,,,,", ground);
      break;
    case 8:
      Append(s, ",,,,,,,,,,,,", ground);
      break;
    default:
      break;
  }
  s += "\r\n";
  return s;
}

std::string AirLine(std::string_view icao, std::string_view dateTime) {
  return Header("AIR,", icao, dateTime) + "\r\n";
}

std::string StaLine(std::string_view icao, std::string_view dateTime, std::string_view status) {
  std::string s = Header("STA,", icao, dateTime);
  s.append(",").append(status).append("\r\n");
  return s;
}

std::string IdLine(std::string_view icao, std::string_view dateTime, std::string_view callsign) {
  return Header("ID,", icao, dateTime) + "," + Trim(callsign) + "\r\n";
}

}  // namespace pellwin
