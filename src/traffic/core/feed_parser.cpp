#include "traffic/core/feed_parser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text_helpers.h"
#include "traffic/core/aircraft_labels.h"
#include "traffic/core/feed_numbers.h"

namespace torvask {

namespace {

// Assigns the first n characters of a field (the capacity of the target).
[[gnu::always_inline]] inline void Copy(std::string& to, std::string_view from, std::size_t n) {
  StoreText(to, from.size() > n ? from.substr(0, n) : from);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A 1- or 2-character text with leading zeros to 3 characters.
void StoreZeroPadded3(std::string& to, std::string_view text) {
  if (text.size() >= 3 || text.empty()) {
    StoreText(to, text);
    return;
  }
  char buf[16] = {'0', '0', '0'};
  for (std::size_t k = 0; k < text.size(); ++k) buf[3 - text.size() + k] = text[k];
  StoreText(to, std::string_view(buf, 3));
}

// An age in seconds from two fields: the first when set, then the second
// when set and smaller. Neither set leaves the age as it was.
void ReadAge(std::int32_t& age, std::string_view a, std::string_view b) {
  if (!a.empty()) age = ReadInt(a);
  if (!b.empty()) {
    const int v = ReadInt(b);
    if (v < age) age = v;
  }
}

// The address read as "$" + text (a hexadecimal number) in decimal, cut to
// 9 characters; a text that is no hexadecimal number reads as 1.
void StoreHexAsDecimal(std::string& to, std::string_view hex) {
  std::uint32_t value = 0;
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
  if (!ok) {
    StoreText(to, "1");
    return;
  }
  char buf[16];
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int32_t>(value)).ptr;
  StoreText(to, std::string_view(buf, std::min<std::size_t>(static_cast<std::size_t>(end - buf), 9)));
}

// The parser fills a record field by field. A field that the line leaves
// unread keeps its value, or, when the caller gives a blank record, takes the
// blank's value: then every field the parser knows is written, whatever the
// record held before.
class LineParser {
 public:
  LineParser(const std::string_view* fields, Tflight& record, const Tflight* blank)
      : f(fields), r(record), blank_(blank) {}

  void Parse(TDateTime now, const ParseOptions& o) {
    Copy(r.hex, f[0], 6);
    StoreHexAsDecimal(r.hexdec, r.hex);
    if (!f[82].empty())
      r.seenlevel = ReadInt(f[82]);
    else
      Unread(&Tflight::seenlevel);
    r.lastseen = now;
    Copy(r.category, f[1], 2);
    StoreText(r.catsymbol, CategorySymbol(r.category));
    r.ppdata = r.feedmark2 = r.feedmark3 = false;
    r.gillham = FirstCharOr0(f[15]);
    r.labelmark = FirstCharOr0(f[42]);
    r.starchar = FirstCharOr0(f[40]);
    r.starmark = f[40] == "1";
    r.emergchar = FirstCharOr0(f[36]);
    r.spichar = FirstCharOr0(f[39]);
    r.spimark = f[39] == "1";
    const char ground = FirstCharOr0(f[41]);
    StoreText(r.gndmark, std::string_view(&ground, 1));
    r.nogndinfo = f[41].empty() ? '1' : '0';
    Copy(r.squawk, f[7], 7);
    Copy(r.squawk4, f[7], 4);
    if (!f[2].empty()) {
      Copy(r.callsign, f[2], 8);
      r.idchanged = r.idchanged2 = true;
    } else {
      Unread(&Tflight::callsign);
      Unread(&Tflight::idchanged);
      Unread(&Tflight::idchanged2);
    }
    Position();
    GpsDiff(f[16]);
    VerticalRate(f[20]);
    Copy(r.gspeedtext, f[27], 6);
    if (!r.gspeedtext.empty())
      r.gspeedkt = ReadReal(r.gspeedtext);
    else
      Unread(&Tflight::gspeedkt);
    Copy(r.gspeed, r.gspeedtext, 4);
    Track(f[22]);
    Copy(r.tas, f[26], 4);
    if (!r.tas.empty() && ReadInt(r.tas) > 70) {
      r.tastime = now;
      r.windfresh = true;
    } else {
      Unread(&Tflight::tastime);
      Unread(&Tflight::windfresh);
    }
    StoreText(r.nicclass, NicClass(f[10]));
    if (!f[13].empty()) {
      Copy(r.rawalt, f[13], 5);
      Copy(r.altlabel, AltitudeLabel(r.rawalt, o.qnh, o.transitionAltitude, r.gndmark), 4);
    } else if (!f[12].empty()) {
      Copy(r.altlabel, f[12], 4);
    } else {
      Unread(&Tflight::altlabel);
    }
    r.alttime = now;
    r.altcurrent = 1;
    Bds40();
    Bds50();
    Wind(Bds60(), o);
    Copy(r.stationid, f[83], 6);
    Copy(r.rawalt, f[13], 5);
    r.altfl = AltitudeHundreds(r.rawalt);
  }

 private:
  template <class T>
  void Unread(T Tflight::*field) {
    if (!blank_) return;
    if constexpr (std::is_same_v<T, std::string>)
      StoreText(r.*field, blank_->*field);
    else
      r.*field = blank_->*field;
  }

  void Position() {
    if (f[8].empty()) {
      Unread(&Tflight::lattext);
      Unread(&Tflight::nopos);
      Unread(&Tflight::posage);
      Unread(&Tflight::lontext);
      return;
    }
    Copy(r.lattext, f[8], 12);
    r.nopos = false;
    if (!f[64].empty())
      r.posage = ReadInt(f[64]);
    else
      Unread(&Tflight::posage);
    for (int k : {65, 67, 68}) {
      if (f[k].empty()) continue;
      const int v = ReadInt(f[k]);
      if (v < r.posage) r.posage = v;
    }
    if (!f[9].empty())
      Copy(r.lontext, f[9], 13);
    else
      Unread(&Tflight::lontext);
  }

  void GpsDiff(std::string_view field) {
    if (field.empty() || field == "-25") {
      Unread(&Tflight::gpsdiff);
    } else if (field.front() == '-') {
      Copy(r.gpsdiff, field, 6);
    } else {
      char buf[16] = {'+'};
      const std::size_t n = std::min<std::size_t>(field.size(), 5);
      for (std::size_t k = 0; k < n; ++k) buf[k + 1] = field[k];
      StoreText(r.gpsdiff, std::string_view(buf, n + 1));
    }
  }

  void VerticalRate(std::string_view field) {
    Copy(r.vratetext, field, 6);
    r.vratenum = r.vratetext.empty() ? 0.0 : ReadReal(r.vratetext);
    std::string_view rate = field.substr(0, std::min<std::size_t>(field.size(), 4));
    if (rate == "0" || rate == "+0") rate = {};
    StoreText(r.vrate, rate);
    // The log form drops the first "+" (the rate is at most 4 characters).
    const auto plus = rate.find('+');
    if (plus == std::string_view::npos) {
      StoreText(r.vratelog, rate);
    } else {
      char buf[16];
      std::size_t n = 0;
      for (std::size_t k = 0; k < rate.size(); ++k)
        if (k != plus) buf[n++] = rate[k];
      StoreText(r.vratelog, std::string_view(buf, n));
    }
  }

  void Track(std::string_view field) {
    Copy(r.tracktext, field, 5);
    if (!r.tracktext.empty())
      r.trackdeg = ReadReal(r.tracktext);
    else
      Unread(&Tflight::trackdeg);
    StoreZeroPadded3(r.track, std::string_view(r.tracktext).substr(0, 3));
  }

  void Bds40() {
    if (f[50] != "1") {
      r.bds40valid = false;
      Unread(&Tflight::selalt);
      Unread(&Tflight::baro);
      Unread(&Tflight::vmode);
      Unread(&Tflight::bds40age);
      Unread(&Tflight::bds40seen);
      return;
    }
    Unread(&Tflight::bds40valid);
    StoreZeroPadded3(r.selalt, f[32].substr(0, std::min<std::size_t>(f[32].size(), 3)));
    Copy(r.baro, f[34], 4);
    r.vmode = FirstCharOr0(f[35]);
    Unread(&Tflight::bds40age);
    ReadAge(r.bds40age, f[74], f[78]);
    r.bds40seen = true;
  }

  void Bds50() {
    if (f[51] != "1") {
      r.bds50valid = false;
      Unread(&Tflight::roll);
      Unread(&Tflight::turnrate);
      Unread(&Tflight::bds50age);
      return;
    }
    Unread(&Tflight::bds50valid);
    if (!f[30].empty())
      Copy(r.roll, BankText(f[30], 268), 3);
    else
      Unread(&Tflight::roll);
    if (!f[31].empty())
      Copy(r.turnrate, BankText(f[31], 318), 3);
    else
      Unread(&Tflight::turnrate);
    Unread(&Tflight::bds50age);
    ReadAge(r.bds50age, f[75], f[79]);
  }

  bool Bds60() {
    if (f[52] != "1") {
      r.bds60valid = false;
      Unread(&Tflight::heading);
      Unread(&Tflight::ias);
      Unread(&Tflight::mach);
      Unread(&Tflight::bds60age);
      return false;
    }
    const std::string_view h = f[23].substr(0, std::min<std::size_t>(f[23].size(), 3));
    if (h == "0")
      StoreText(r.heading, "360");
    else
      StoreZeroPadded3(r.heading, h);
    Copy(r.ias, f[25], 3);
    Copy(r.mach, f[28], 3);
    Unread(&Tflight::bds60age);
    ReadAge(r.bds60age, f[76], f[80]);
    r.bds60valid = true;
    return true;
  }

  void Wind(bool hadBds60, const ParseOptions& o) {
    r.windtext.clear();
    if (!o.showWinds || !hadBds60) return;
    if (!r.heading.empty() && !r.gspeedtext.empty() && !r.tracktext.empty())
      Copy(r.windtext, WindLabel(r.heading, r.tracktext, r.gspeedtext, r.tas), 15);
    if (o.showTemp && !r.tas.empty() && !r.mach.empty()) {
      const std::string joined = r.windtext + " " + TemperatureLabel(r.tas, r.mach);
      Copy(r.windtext, Trim(joined), 15);
    }
    if (r.windtext == "~") r.windtext.clear();
  }

  const std::string_view* f;
  Tflight& r;
  const Tflight* blank_;
};

// The end of the next line: the first CR or LF at or after p, or end.
// `lf` caches the next LF, so a reply without any costs one search.
const char* LineEnd(const char* p, const char* end, const char*& lf) {
  if (!lf || lf < p) {
    lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!lf) lf = end;
  }
  const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
  return cr ? cr : lf;
}

// Where the line after the one ending at `stop` begins (CR LF is one end).
const char* NextLineStart(const char* stop, const char* end) {
  if (stop == end) return end;
  return (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? stop + 2 : stop + 1;
}

// Bit k is set where byte k of the 64 at p is ":".
std::uint64_t ColonMask64(const char* p) {
#if defined(__SSE2__)
  const __m128i colon = _mm_set1_epi8(':');
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colon)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * k);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int k = 0; k < 64; ++k) mask |= static_cast<std::uint64_t>(p[k] == ':') << k;
  return mask;
#endif
}

// Splits a line into its fields, at most `max` of them: the fields past
// that are not looked for. Returns the number of fields stored.
std::size_t SplitLeadingFields(std::string_view line, std::string_view* out, std::size_t max) {
  // Lines are short and hold many fields: mark the ":" of 64 characters at a
  // time and walk the marks, instead of one search call per field.
  const char* const begin = line.data();
  const std::size_t n = line.size();
  std::size_t start = 0, count = 0;
  for (std::size_t i = 0; i < n; i += 64) {
    std::uint64_t mask;
    if (i + 64 <= n) {
      mask = ColonMask64(begin + i);
    } else if (n >= 64) {
      // The last 64 characters of the line, without those already walked.
      mask = ColonMask64(begin + n - 64) >> (64 - (n - i));
    } else {
      char tail[64] = {};
      std::memcpy(tail, begin + i, n - i);
      mask = ColonMask64(tail);
    }
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
      out[count++] = std::string_view(begin + start, at - start);
      if (count == max) return count;
      start = at + 1;
    }
  }
  out[count++] = std::string_view(begin + start, n - start);
  return count;
}

}  // namespace

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  // Every ":" ends a field, and one more follows the last.
  const std::size_t first = fields.size();
  fields.resize(first + 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ':')));
  SplitLeadingFields(line, fields.data() + first, fields.size() - first);
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* lf = nullptr;
  while (p < end) {
    const char* stop = LineEnd(p, end, lf);
    lines.emplace_back(p, static_cast<std::size_t>(stop - p));
    p = NextLineStart(stop, end);
  }
}

bool ParseAircraftLine(const std::vector<std::string_view>& f, Tflight& r, TDateTime now,
                       const ParseOptions& o) {
  // Field 83 is the highest the parser reads; a shorter line fails as a whole.
  if (f.size() < kFeedFieldCount) return false;
  LineParser(f.data(), r, nullptr).Parse(now, o);
  return true;
}

bool AircraftListReader::ReadAircraftList(std::string_view reply, TDateTime now,
                                          const ParseOptions& options, const MergeFn& merge) {
  const char* p = reply.data();
  const char* const end = p + reply.size();
  const char* lf = nullptr;
  bool first = true;
  while (p < end) {
    const char* stop = LineEnd(p, end, lf);
    const std::string_view line(p, static_cast<std::size_t>(stop - p));
    p = NextLineStart(stop, end);
    if (first && line.substr(0, std::min<std::size_t>(line.size(), 4)) == "Good") return false;
    first = false;
    // A line of too few fields fails to parse and ends the reply.
    if (SplitLeadingFields(line, fields_.data(), fields_.size()) < kFeedFieldCount) break;
    try {
      // The parser writes its own fields from the template where the line
      // leaves them unread; the rest of the record is reset here.
      AssignUnparsedFields(work_, template_);
      LineParser(fields_.data(), work_, &template_).Parse(now, options);
      merge(work_);
    } catch (...) {
      break;  // a failing line ends the reply; what was read stays
    }
  }
  return true;
}

}  // namespace torvask
