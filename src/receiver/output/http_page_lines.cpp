/*
 * Turns aircraft table entries into the colon-separated lines of the table pages, in two stages
 * for pages 1 and 2. First the valid entries are copied out of the table into reusable rows; later
 * each row is formatted without touching the table. A LineWriter puts the separators between
 * fields, so the order of its calls is the column order that readers of the page depend on. An
 * unknown value still takes its place as an empty field, which keeps later columns where they
 * belong.
 */
#include "receiver/output/http_page_lines.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "receiver/decoder/receiver_text.h"

namespace pellwin {

namespace {

// Fields joined by ":" straight into the page text: no field becomes a
// string of its own, so a page is one buffer filled in one pass.
class LineWriter {
 public:
  // Holds a reference to out and appends behind whatever is there, so out must outlive the writer.
  // The field count starts at zero, so each line needs a writer of its own.
  explicit LineWriter(std::string& out) : out_(out) {}

  LineWriter& text(std::string_view field) {
    next();
    out_ += field;
    return *this;
  }
  // Without leading and trailing blanks.
  LineWriter& trimmed(std::string_view field) {
    next();
    const auto first = field.find_first_not_of(' ');
    // A field of blanks only adds no text, but its separator is already written, so the column
    // stays. For " AB1 " first is 1 and the last non-blank is 3, which gives the 3 characters
    // "AB1".
    if (first != std::string_view::npos) out_ += field.substr(first, field.find_last_not_of(' ') - first + 1);
    return *this;
  }
  LineWriter& number(std::int64_t value) {
    next();
    appendNumber(value);
    return *this;
  }
  // Empty below -998, as the receiver's integer sentinel.
  LineWriter& intOrEmpty(int value) {
    next();
    appendIntOrEmpty(value);
    return *this;
  }
  // Empty below -99,998 (altitudes, vertical rates, GNSS fields).
  LineWriter& intOrEmpty5(int value) {
    next();
    if (value >= -99998) appendNumber(value);
    return *this;
  }
  // Several intOrEmpty texts side by side in one field.
  LineWriter& intsOrEmpty(std::initializer_list<int> values) {
    next();
    for (const int value : values) appendIntOrEmpty(value);
    return *this;
  }
  // Empty at -999.0 or less, else the shortest fixed text cut to maxChars.
  LineWriter& realHead(double value, std::size_t maxChars) {
    next();
    if (value <= -999.0) return *this;
    char digits[kShortestFixedMax];
    // The text is cut, not rounded: 52.1234567 with maxChars 8 gives "52.12345". A minus sign uses
    // up one of the characters, so -52.1234567 gives "-52.1234".
    out_.append(digits, std::min(maxChars, WriteShortestFixed(value, digits)));
    return *this;
  }
  // Nothing when unknown, else vrate / 100 towards zero, "+" in front above 0.
  LineWriter& vrateHundreds(int vrate) {
    next();
    if (vrate == kUnknownAlt) return *this;
    // The sign is tested before the division, so a small climb still shows its direction. A small
    // descent does not: -64 / 100 is 0 and is written as plain "0".
    if (vrate > 0) out_ += '+';
    appendNumber(vrate / 100);
    return *this;
  }
  void end() { out_ += '\n'; }

 private:
  void next() {
    // Counts the field even if nothing follows, so an empty field between A and B comes out as
    // "A::B".
    if (fields_++ > 0) out_ += ':';
  }
  void appendIntOrEmpty(int value) {
    if (value >= -998) appendNumber(value);
  }
  void appendNumber(std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room. No terminator is written; result.ptr marks the end.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, result.ptr);
  }

  std::string& out_;
  int fields_ = 0;
};

}  // namespace

// Has to assign every member of PageRow. Rows are reused between copies, so a member left out here
// would keep the value of the aircraft that had the row before.
void CopyPageRow(const TFlight& f, PageRow& row) {
  row.icao = f.icao;
  row.category = f.category;
  row.callsign = f.callsign;
  row.squawk = f.squawk;
  row.altlabel = f.altlabel;
  row.lat = f.lat;
  row.lon = f.lon;
  row.lastupdate = f.lastupdate;
  row.fs = f.fs;
  row.ca = f.ca;
  row.dr = f.dr;
  row.um = f.um;
  row.nic = f.nic;
  row.nacv = f.nacv;
  row.altitude = f.altitude;
  row.metric = f.metric;
  row.gillham = f.gillham;
  row.gnssdiff = f.gnssdiff;
  row.gnssalt = f.gnssalt;
  row.vratesource = f.vratesource;
  row.vrate = f.vrate;
  row.headingstatus = f.headingstatus;
  row.track = f.track;
  row.heading = f.heading;
  row.airspeedtype = f.airspeedtype;
  row.ias = f.ias;
  row.tas = f.tas;
  row.gspeed = f.gspeed;
  row.mach = f.mach;
  row.roll = f.roll;
  row.trackrate = f.trackrate;
  row.selalt = f.selalt;
  row.baro = f.baro;
  row.modebits = f.modebits;
  row.emergmark = f.emergmark;
  row.emergstate = f.emergstate;
  row.acasmark = f.acasmark;
  row.alertmark = f.alertmark;
  row.spimark = f.spimark;
  row.onground = f.onground;
  row.intentmark = f.intentmark;
  row.supersonic = f.supersonic;
  row.reserved1 = f.reserved1;
  row.tflag = f.tflag;
  row.ri = f.ri;
  row.bit8 = f.bit8;
  row.sl = f.sl;
  row.esdf = f.esdf;
  row.bds40seen = f.bds40seen;
  row.bds50seen = f.bds50seen;
  row.bds60seen = f.bds60seen;
  row.tc28seen = f.tc28seen;
  row.tc30seen = f.tc30seen;
  row.tc31seen = f.tc31seen;
}

void PageRows::copyFrom(const FlightTable& table) {
  // Only the count is reset; the old rows and their string buffers stay. After 5 valid entries and
  // then 3, rows_ still has 5 elements, but end() stops behind the third.
  count_ = 0;
  for (int i = 0; i < FlightTable::kSize; ++i) {
    const TFlight& f = table[i];
    if (!f.valid) continue;
    // Growing may move the rows, so pointers from begin() and end() must not be kept across a
    // copy.
    if (count_ == rows_.size()) rows_.emplace_back();
    CopyPageRow(f, rows_[count_++]);
  }
}

// The empty texts hold columns open that this page leaves blank; removing one would shift all
// columns behind it. The temporary writer lives until the end of the whole chain.
void WriteTable1Line(std::string& out, const PageRow& f, std::string_view stationId) {
  LineWriter(out)
      .trimmed(f.callsign)
      .text("")
      .text("")
      .text(f.icao)
      .realHead(f.lat, 8)
      .realHead(f.lon, 9)
      .text(f.altlabel)
      .intOrEmpty(f.track)
      .intOrEmpty(f.gspeed)
      .vrateHundreds(f.vrate)
      .trimmed(f.squawk)
      .text("")
      .text(stationId)
      .end();
}

// Unlike page 1 this line shows vrate twice, in full and in hundreds: 1250 gives "1250:+12".
void WriteQbhoj0Line(std::string& out, const PageRow& f, std::string_view stationId) {
  LineWriter line(out);
  line.text(f.icao).trimmed(f.category).trimmed(f.callsign);
  line.intOrEmpty(f.fs).intOrEmpty(f.ca).intOrEmpty(f.dr).intOrEmpty(f.um).trimmed(f.squawk);
  line.realHead(f.lat, 8).realHead(f.lon, 9).intOrEmpty(f.nic).intOrEmpty(f.nacv).text(f.altlabel);
  line.intOrEmpty5(f.altitude).intOrEmpty(f.metric).intOrEmpty(f.gillham).intOrEmpty5(f.gnssdiff);
  line.intOrEmpty5(f.gnssalt).intOrEmpty(f.vratesource).intOrEmpty5(f.vrate).vrateHundreds(f.vrate);
  line.intOrEmpty(f.headingstatus).intOrEmpty(f.track).intOrEmpty(f.heading).intOrEmpty(f.airspeedtype);
  // nacv is written a second time here, as field 30 after field 12.
  line.intOrEmpty(f.ias).intOrEmpty(f.tas).intOrEmpty(f.gspeed).intOrEmpty(f.mach).intOrEmpty(f.nacv);
  line.intOrEmpty(f.roll).intOrEmpty(f.trackrate).intOrEmpty(f.selalt).intOrEmpty(f.baro);
  line.intOrEmpty(f.modebits).intOrEmpty(f.emergmark).intOrEmpty(f.emergstate).intOrEmpty(f.acasmark);
  line.intOrEmpty(f.alertmark).intOrEmpty(f.spimark).intOrEmpty(f.onground).intOrEmpty(f.intentmark);
  line.intOrEmpty(f.supersonic).intOrEmpty(f.reserved1).intOrEmpty(f.tflag).intOrEmpty(f.ri);
  line.intOrEmpty(f.bit8).intOrEmpty(f.sl).intOrEmpty(f.esdf);
  // Each group is a single field with its values run together: 1, 0, 1 becomes "101". The second
  // group runs from tc31seen down to tc28seen.
  line.intsOrEmpty({f.bds40seen, f.bds50seen, f.bds60seen}).intsOrEmpty({f.tc31seen, f.tc30seen, f.tc28seen});
  // lastupdate has no unknown value here: number() writes whatever it holds, negative values
  // included.
  line.number(f.lastupdate).text(stationId).end();
}

// Reads the live table entry instead of a copy, so the table lock must be held until the line is
// complete.
void WriteTable3Line(std::string& out, const TFlight& f) {
  LineWriter line(out);
  line.text(f.icao).text(f.rawes).text(f.rawdf16).text(f.rawspare1).text(f.rawbds).text(f.rawtc28);
  line.text(f.rawtc30).text(f.rawtc31).end();
}

void WriteVerticalRateHundreds(std::string& out, int vrate) {
  // A fresh writer puts no ":" in front of its first field, and without end() no line feed
  // follows, so only the bare number is appended.
  LineWriter(out).vrateHundreds(vrate);
}

}  // namespace pellwin
