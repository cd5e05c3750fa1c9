/*
 * Turns aircraft entries and Mode A/C counters into list text, and decides how that text sorts and
 * is coloured. BuildAircraftLine pads or blanks the fields to keep columns in place; SortKey picks
 * one column's text, KeyedLine puts it and a "#" in front, and DrawnText removes both for drawing.
 * SortColumnAt and StyleOfListLine hold fixed positions in that layout, so a changed column width
 * must be carried into both.
 */
#include "receiver/table/aircraft_list.h"

#include <algorithm>

namespace pellwin {

namespace {

// Pads with blanks on the right or cuts to exactly `width` characters.
std::string Fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Right-aligned in `width` characters (never cut).
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The selected altitude is in hundreds of the altitude's unit, and the 40 added before dividing
// tolerates a small shortfall. With selalt 350, altitude 34975 gives 35015 / 100 = 350 and shows
// "=", while 34000 gives 340 and shows ">350". Values of -999 and below count as unknown and
// become blanks, which keeps the width.
std::string AltitudeBlock(const TFlight& f) {
  std::string block = f.altitude <= -999 ? "    " : f.altlabel;
  if (f.selalt <= -999) {
    block += "    ";
  } else if (f.selalt == (f.altitude + 40) / 100) {
    block += "=   ";
  } else {
    block += ">" + ZeroPadded(f.selalt, 3);
  }
  return block;
}

// The unknown marker is tested first so that it is never printed as a rate. Rates from -100 to 100
// stay blank; a climb of 1280 gives 1305 / 100 and shows "+13".
std::string VerticalRateText(int vrate) {
  if (vrate == kUnknownAlt) return "   ";
  if (vrate < -100) return "-" + Right(std::to_string((-vrate - 25) / 100), 2);
  if (vrate > 100) return "+" + Right(std::to_string((vrate + 25) / 100), 2);
  return "   ";
}

// The first match wins: a set posmark, then surface ages before airborne ones, and even before
// odd. A negative age means there is no such frame; "~" marks a position with none of the four
// left.
char PositionMark(const TFlight& f) {
  if (f.lat <= kUnknownPos) return ' ';
  if (f.posmark >= 1) return '*';
  if (f.sfcevenage >= 0) return 'e';
  if (f.sfcoddage >= 0) return 'o';
  if (f.evenage >= 0) return 'e';
  if (f.oddage >= 0) return 'o';
  return '~';
}

// The last character is a raw code, not a digit: with the TC28 and TC31 marks at 1, v is 5 and
// character code 6 is added. With no mark set the line simply ends one character earlier.
std::string Flags(const TFlight& f) {
  std::string flags;
  flags += f.onground >= 1 ? 'G' : ' ';
  flags += PositionMark(f);
  for (const int seen : {f.bds40seen, f.bds50seen, f.bds60seen}) flags += seen == 1 ? '.' : ' ';
  // The version symbols 2..8 that the list draws for the DO-260A/B messages seen.
  const int v = 2 * f.tc30seen + f.tc28seen + 4 * f.tc31seen;
  if (v != 0) flags += static_cast<char>(v + 1);
  return flags;
}

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The value is widened before negation because the lowest int has no positive counterpart. digits
// is a minimum: 12345 with 4 stays whole.
std::string ZeroPadded(int value, int digits) {
  const std::string magnitude = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  const std::string padded =
      magnitude.size() >= static_cast<std::size_t>(digits)
          ? magnitude
          : std::string(static_cast<std::size_t>(digits) - magnitude.size(), '0') + magnitude;
  return value < 0 ? "-" + padded : padded;
}

// With a four-character altitude label the columns start at 0, 7, 16, 25, 29, 33 and 37;
// StyleOfListLine counts on 37 for the squawk. A ground speed outside 0 to 999 is blanked because
// it would not fit its three characters.
AircraftLine BuildAircraftLine(const TFlight& f) {
  AircraftLine line;
  line.icao = f.icao;
  line.callsign = Fit(f.callsign, 8);
  line.altitude = AltitudeBlock(f);
  line.vrate = VerticalRateText(f.vrate);
  line.gspeed = (f.gspeed >= 0 && f.gspeed <= 999) ? Right(std::to_string(f.gspeed), 3) : "   ";
  line.track = f.track >= 0 ? ZeroPadded(f.track, 3) : "   ";
  line.squawk = f.squawk;
  line.text = Fit(f.icao, 7) + line.callsign + " " + line.altitude + " " + line.vrate + " " + line.gspeed +
              " " + line.track + " " + line.squawk + " " + Flags(f);
  return line;
}

std::string SortKey(const AircraftLine& line, int column) {
  std::string key;
  switch (column) {
    case 1: key = line.icao; break;
    case 2: key = line.callsign; break;
    case 3: key = line.altitude; break;
    case 4: key = line.vrate; break;
    case 5: key = line.gspeed; break;
    case 6: key = line.track; break;
    case 7: key = line.squawk; break;
    default: break;
  }
  // The drawn text starts after the first "#": a "#" in the key (a callsign
  // character the decoder could not map) would cut the line at the wrong place.
  std::replace(key.begin(), key.end(), '#', ' ');
  return key;
}

// Column 0 gives an empty key, so the line starts with "#" and DrawnText still returns all of it.
std::string KeyedLine(const AircraftLine& line, int column) {
  return SortKey(line, column) + "#" + line.text;
}

// Clicks in the gaps between columns return 0, no sort: x = 95 lies between callsign and altitude,
// while x = 100 gives 3.
int SortColumnAt(int x) {
  struct Span {
    int from, to, column;
  };
  static constexpr Span kSpans[] = {{42, 91, 2},   {98, 168, 3},  {175, 196, 4},
                                    {203, 217, 5}, {224, 245, 6}, {252, 280, 7}};
  if (x < 36) return 1;
  for (const auto& s : kSpans) {
    if (x >= s.from && x <= s.to) return s.column;
  }
  return 0;
}

std::string_view DrawnText(std::string_view text) {
  const auto hash = text.find('#');
  return hash == std::string_view::npos ? text : text.substr(hash + 1);
}

bool ListTextLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) {
                                        // Compared as unsigned, so bytes above 127 sort after
                                        // ASCII whether or not char is signed.
                                        return static_cast<unsigned char>(FoldCase(x)) <
                                               static_cast<unsigned char>(FoldCase(y));
                                      });
}

// The table index is itself the printed code: index 100 with 11 sightings and level 45 gives "0100
// (F045)", and with 10 sightings it is left out.
std::vector<std::string> ModeACCodeLines(const ModeACTables& tables) {
  std::vector<std::string> lines;
  for (int n = 0; n < kModeACCodes; ++n) {
    if (tables.sightings[static_cast<std::size_t>(n)] <= 10) continue;
    std::string line = ZeroPadded(n, 4);
    const int level = tables.flightLevel[static_cast<std::size_t>(n)];
    if (level > -2) line += " (F" + ZeroPadded(level, 3) + ")";
    lines.push_back(std::move(line));
  }
  return lines;
}

// A busy code goes from 40 to 5, then to 1, and stays at 1. After dropping to 5 it needs six more
// sightings to pass the list's limit of 10 again.
void DecayModeACSightings(ModeACTables& tables) {
  for (auto& count : tables.sightings) {
    if (count > 10) {
      count = 5;
    } else if (count > 5) {
      count = 2;
    } else if (count > 0) {
      count = 1;
    } else {
      count = 0;
    }
  }
}

// Plain beats header, and header beats the aircraft's state; a line without an entry keeps the
// default colours.
ListLineStyle StyleOfListLine(const ListLineContext& context) {
  ListLineStyle style;
  if (context.plain) return style;
  if (context.header) {
    style.bar = true;
    style.background = context.frozen ? ListRgb{128, 0, 0} : ListRgb{0, 0, 106};
    style.text = {192, 192, 192};  // silver
    return style;
  }
  const TFlight* f = context.entry;
  if (f == nullptr) return style;

  // Only entries with life above 14 get state colours, and the first match wins: emergency, ACAS,
  // then climb or descent.
  if (f->life > 14) {
    if (f->emergmark > 0) {
      style.bar = true;
      style.background = {255, 0, 0};
      style.text = {255, 255, 255};
    } else if (f->acasmark > 0) {
      style.text = {255, 0, 0};
    } else if (f->vrate > 200) {
      style.text = {0, 255, 255};  // aqua: climbing
    } else if (f->vrate < -200 && f->vrate != kUnknownAlt) {
      style.text = {0xE8, 0x74, 0x00};  // orange: descending
    }
  } else {
    // Life 14 gives grey 192 and life 0 gives 108; the clamp keeps other values within a byte for
    // the casts.
    const int g = std::clamp(f->life * 6 + 108, 0, 255);  // fading as the aircraft ages
    style.text = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g)};
  }

  // Applies to faded lines too. SPI outranks alert for the colour, and either one suppresses the
  // intent mark. The line's own background is reused so that the squawk stays on the red bar in an
  // emergency.
  if (f->spimark >= 1 || f->alertmark >= 1) {
    style.highlightFirst = 37;  // the squawk, characters 38..41
    style.highlightCount = 4;
    style.highlightText = f->spimark >= 1 ? ListRgb{255, 255, 0} : ListRgb{0xDF, 0x70, 0x00};
    style.highlightBackground = style.background;
  } else if (f->intentmark >= 1) {
    style.highlightFirst = 0;  // the address
    style.highlightCount = 6;
    style.highlightText = {0xFF, 0x80, 0xFF};
    style.highlightBackground = kListBackground;
  }
  return style;
}

}  // namespace pellwin
