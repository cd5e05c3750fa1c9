/*
 * Turns the text of a feed reply into aircraft records and hands each to a merge callback.
 * ReadAircraftList splits the reply into lines and each line into fields at ":", sets a work
 * record back to the template, lets ParseAircraftLine fill it and calls the callback before it
 * goes on to the next line. The fields are views into the reply, so its text must stay in place
 * until the call returns. Many record fields are written only when the feed sends a text, so
 * without the template they would show the previous aircraft's values.
 */
#include "traffic/feed_parser.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/text_helpers.h"
#include "traffic/aircraft_labels.h"
#include "traffic/feed_numbers.h"

namespace {

// Assigns the first n characters of a field (the capacity of the target).
void Copy(std::string& to, std::string_view from, std::size_t n) {
  to.assign(from.substr(0, n));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// An age in seconds from two fields: the first when set, then the second
// when set and smaller. Neither set leaves the age as it was.
void ReadAge(std::int32_t& age, std::string_view a, std::string_view b) {
  // With "7" and "3" the age becomes 3. When only the second field is set it is compared with the
  // age already in the record, so it can lower that age but not raise it.
  if (!a.empty()) age = ReadInt(a);
  if (!b.empty()) {
    const int v = ReadInt(b);
    if (v < age) age = v;
  }
}

// The address read as "$" + text (a hexadecimal number) in decimal; a text
// that is no hexadecimal number reads as 1.
std::string HexToDecimal(std::string_view hex) {
  std::uint32_t value = 0;
  // Eight hexadecimal digits fill the 32 bits, so a longer text is refused. "00001F" gives "31",
  // while "~0001F" stops at the "~" and gives "1".
  bool ok = !hex.empty() && hex.size() <= 8;
  for (char c : hex) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else {
      ok = false;
      break;
    }
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  if (!ok) return "1";
  return std::to_string(static_cast<std::int32_t>(value)).substr(0, 9);
}

void ReadPosition(const std::vector<std::string_view>& f, Tflight& r) {
  // Without a latitude text nothing is touched, so nopos and posage stay as the template set them.
  if (f[8].empty()) return;
  Copy(r.lattext, f[8], 12);
  r.nopos = false;
  if (!f[64].empty()) r.posage = ReadInt(f[64]);
  // The smallest age wins: 9 in field 64, 4 in field 65 and 6 in field 67 leave posage at 4.
  for (int k : {65, 67, 68}) {
    if (f[k].empty()) continue;
    const int v = ReadInt(f[k]);
    if (v < r.posage) r.posage = v;
  }
  if (!f[9].empty()) Copy(r.lontext, f[9], 13);
}

void ReadVerticalRate(std::string_view field, Tflight& r) {
  Copy(r.vratetext, field, 6);
  r.vratenum = r.vratetext.empty() ? 0.0 : ReadReal(r.vratetext);
  Copy(r.vrate, field, 4);
  // A zero rate is kept as an empty text. "+64" stays "+64" in vrate and becomes "64" in vratelog.
  if (r.vrate == "0" || r.vrate == "+0") r.vrate.clear();
  r.vratelog = r.vrate;
  if (const auto plus = r.vratelog.find('+'); plus != std::string::npos) r.vratelog.erase(plus, 1);
  if (r.vratelog.size() > 6) r.vratelog.resize(6);
}

void ReadTrack(std::string_view field, Tflight& r) {
  Copy(r.tracktext, field, 5);
  if (!r.tracktext.empty()) r.trackdeg = ReadReal(r.tracktext);
  // Only the first three characters count here: "273.4" gives a track made from "273", while
  // trackdeg is read from the longer text.
  r.track = ZeroPad3(std::string_view(r.tracktext).substr(0, 3));
}

void ReadBds40(const std::vector<std::string_view>& f, Tflight& r) {
  // bds40valid is only lowered here. For an aircraft already in the table RenewTimes raises it
  // when the age is under 15 seconds.
  if (f[50] != "1") {
    r.bds40valid = false;
    return;
  }
  r.selalt = ZeroPad3(f[32].substr(0, 3));
  Copy(r.baro, f[34], 4);
  r.vmode = FirstCharOr0(f[35]);
  ReadAge(r.bds40age, f[74], f[78]);
  r.bds40seen = true;
}

void ReadBds50(const std::vector<std::string_view>& f, Tflight& r) {
  if (f[51] != "1") {
    r.bds50valid = false;
    return;
  }
  if (!f[30].empty()) Copy(r.roll, BankText(f[30], 268), 3);
  if (!f[31].empty()) Copy(r.turnrate, BankText(f[31], 318), 3);
  ReadAge(r.bds50age, f[75], f[79]);
}

bool ReadBds60(const std::vector<std::string_view>& f, Tflight& r) {
  if (f[52] != "1") {
    r.bds60valid = false;
    return false;
  }
  std::string_view h = f[23].substr(0, 3);
  r.heading = h == "0" ? std::string("360") : ZeroPad3(h);
  Copy(r.ias, f[25], 3);
  Copy(r.mach, f[28], 3);
  ReadAge(r.bds60age, f[76], f[80]);
  // Unlike the two readers above, this one raises its flag at once. The result tells WindStep that
  // heading and mach come from this line.
  r.bds60valid = true;
  return true;
}

void WindStep(bool hadBds60, const ParseOptions& o, Tflight& r) {
  // Works from heading, tracktext, gspeedtext, tas and mach, so it must run after all of them are
  // read from the line.
  r.windtext.clear();
  if (!o.showWinds || !hadBds60) return;
  if (!r.heading.empty() && !r.gspeedtext.empty() && !r.tracktext.empty())
    Copy(r.windtext, WindLabel(r.heading, r.tracktext, r.gspeedtext, r.tas), 15);
  if (o.showTemp && !r.tas.empty() && !r.mach.empty()) {
    const std::string joined = r.windtext + " " + TemperatureLabel(r.tas, r.mach);
    // Trim takes off the joining space when no wind text stands before the temperature.
    Copy(r.windtext, Trim(joined), 15);
  }
  if (r.windtext == "~") r.windtext.clear();
}

}  // namespace

// Appends one field more than there are colons: "a::b" gives "a", "" and "b", and an empty line
// gives one empty field. The caller clears the vector first.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  // Lines are short and hold many fields: look at eight characters at a
  // time and mark the bytes that are ":" exactly, instead of one search call
  // per field.
  constexpr std::uint64_t kColons = 0x3A3A3A3A3A3A3A3Aull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const char* const begin = line.data();
  const std::size_t n = line.size();
  std::size_t start = 0, i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, begin + i, 8);
    const std::uint64_t x = word ^ kColons;  // a zero byte where a ":" stands
    // Adding 0x7F to the low seven bits of a byte sets its top bit unless they are all zero, and
    // the sum, at most 0xFE, carries into no neighbour. So 0x80 is left in just the bytes that
    // held ":".
    std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    while (zero) {
      // This relies on a little-endian machine, where the lowest bits are the first character: a
      // ":" in byte 2 sets bit 23, and 23 / 8 is 2.
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(zero) / 8);
      fields.emplace_back(begin + start, at - start);
      start = at + 1;
      zero &= zero - 1;
    }
  }
  // The last characters, seven at most, do not fill a word. A field begun in the loop above goes
  // on here, as start is kept.
  for (; i < n; ++i) {
    if (begin[i] != ':') continue;
    fields.emplace_back(begin + start, i - start);
    start = i + 1;
  }
  fields.emplace_back(begin + start, n - start);
}

// CR, LF and CR LF each end a line, so "a\r\nb\n" gives "a" and "b". A line end at the very end
// adds no empty line after it.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p < end) {
    // The next LF, and a CR before it, which ends the line first.
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
    if (cr) {
      lines.emplace_back(p, static_cast<std::size_t>(cr - p));
      p = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
    } else if (lf) {
      lines.emplace_back(p, static_cast<std::size_t>(lf - p));
      p = lf + 1;
    } else {
      lines.emplace_back(p, static_cast<std::size_t>(end - p));
      p = end;
    }
  }
}

bool ParseAircraftLine(const std::vector<std::string_view>& f, Tflight& r, TDateTime now,
                       const ParseOptions& o) {
  // Field 83 is the highest the parser reads; a shorter line fails as a whole.
  if (f.size() < kFeedFieldCount) return false;
  Copy(r.hex, f[0], 6);
  r.hexdec = HexToDecimal(r.hex);
  if (!f[82].empty()) r.seenlevel = ReadInt(f[82]);
  r.lastseen = now;
  Copy(r.category, f[1], 2);
  r.catsymbol.assign(CategorySymbol(r.category));
  r.ppdata = r.feedmark2 = r.feedmark3 = false;
  r.gillham = FirstCharOr0(f[15]);
  r.labelmark = FirstCharOr0(f[42]);
  r.starchar = FirstCharOr0(f[40]);
  r.starmark = f[40] == "1";
  r.emergchar = FirstCharOr0(f[36]);
  r.spichar = FirstCharOr0(f[39]);
  r.spimark = f[39] == "1";
  r.gndmark.assign(1, FirstCharOr0(f[41]));
  // Tells an empty field 41 apart from one that was sent, which gndmark alone does not keep.
  r.nogndinfo = f[41].empty() ? '1' : '0';
  Copy(r.squawk, f[7], 7);
  Copy(r.squawk4, f[7], 4);
  if (!f[2].empty()) {
    Copy(r.callsign, f[2], 8);
    r.idchanged = r.idchanged2 = true;
  }
  ReadPosition(f, r);
  if (!f[16].empty() && f[16] != "-25") Copy(r.gpsdiff, SignedText(f[16]), 6);
  ReadVerticalRate(f[20], r);
  Copy(r.gspeedtext, f[27], 6);
  if (!r.gspeedtext.empty()) r.gspeedkt = ReadReal(r.gspeedtext);
  Copy(r.gspeed, r.gspeedtext, 4);
  ReadTrack(f[22], r);
  Copy(r.tas, f[26], 4);
  if (!r.tas.empty() && ReadInt(r.tas) > 70) {
    r.tastime = now;
    r.windfresh = true;
  }
  r.nicclass.assign(NicClass(f[10]));
  if (!f[12].empty()) Copy(r.altlabel, f[12], 4);
  if (!f[13].empty()) {
    Copy(r.rawalt, f[13], 5);
    // Field 13 wins over the text of field 12. The label depends on gndmark, so that must be set
    // by now.
    Copy(r.altlabel, AltitudeLabel(r.rawalt, o.qnh, o.transitionAltitude, r.gndmark), 4);
  }
  r.alttime = now;
  r.altcurrent = 1;
  ReadBds40(f, r);
  ReadBds50(f, r);
  const bool hadBds60 = ReadBds60(f, r);
  WindStep(hadBds60, o, r);
  Copy(r.stationid, f[83], 6);
  Copy(r.rawalt, f[13], 5);
  return true;
}

// Blanks the record with the same function that clears a table entry, so both start from the same
// state.
Tflight AircraftListReader::MakeTemplate() {
  Tflight t;
  ResetFlightRecord(t);
  return t;
}

bool AircraftListReader::ReadAircraftList(std::string_view reply, TDateTime now,
                                          const ParseOptions& options, const MergeFn& merge) {
  lines_.clear();
  SplitLines(reply, lines_);
  // Such a reply is turned down before the first merge, so no aircraft changes.
  if (!lines_.empty() && lines_.front().substr(0, 4) == "Good") return false;
  for (const auto line : lines_) {
    fields_.clear();
    SplitFields(line, fields_);
    try {
      // The callback may move the strings out of work_, as MergeFlight does, so each line needs a
      // new copy.
      work_ = template_;
      // A line with too few fields ends the reading, yet the result stays true, as it does for an
      // empty reply.
      if (!ParseAircraftLine(fields_, work_, now, options)) break;
      merge(work_);
    } catch (...) {
      break;  // a failing line ends the reply; what was read stays
    }
  }
  return true;
}
