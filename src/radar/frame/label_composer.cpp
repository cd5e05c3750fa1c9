/*
 * Composes label texts for aircraft and vessels from the flight table, following a layout of
 * pages, lines and fields. One switch writes a single field, a line joins the non-empty fields
 * with blanks, and the whole label stacks the non-empty lines and may add the wind. An empty field
 * text means that there is nothing to show, and this is how fields and lines drop out. A "$" marks
 * a value whose validity or freshness flag is off. Strings are passed down and refilled instead of
 * being returned, so a caller can reuse its buffers.
 */
#include "radar/frame/label_composer.h"

#include <optional>

#include "platform/text_helpers.h"

namespace torvask {

namespace radar_frame {

namespace {

// Windows-1252 degree sign; one byte, so label and list columns keep their widths.
constexpr std::string_view kDegree = "\xB0";

// The cast matters where char is signed: the degree sign 0xB0 would be negative there and count as
// a blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool Has(std::string_view t, std::string_view part) { return t.find(part) != std::string_view::npos; }

void ReplaceFirst(std::string& t, std::string_view from, std::string_view to) {
  const std::size_t at = t.find(from);
  if (at != std::string::npos) t.replace(at, from.size(), to);
}

// Characters first..first+count-1 counted from 1, as far as the text has them.
std::string_view Part(std::string_view t, std::size_t first, std::size_t count) {
  // A start beyond the end must be caught here, because substr throws for it. Part("F350", 2, 3)
  // gives "350".
  if (first == 0 || first > t.size()) return {};
  return t.substr(first - 1, count);
}

// Callers return early on an empty value, otherwise a lone "$" would appear in the label.
void Stale(std::string& out, bool valid) {
  if (!valid) out.insert(0, "$");
}

void FlightIdField(const LabelSettings& s, const Tflight& f, std::string& out) {
  // A vessel shows its plain label, without variants or marks.
  if (f.isais) {
    out = f.label;
    return;
  }
  switch (s.layout.variant(kVariantFlightId)) {
    case 1: out = f.idairline; break;
    case 2: out = f.idiata; break;
    case 3: out = f.idtelephony; break;
    default: out = f.label; break;
  }
  // Each mark goes to the very front, so the last one added stands leftmost: with all three,
  // "ABC12" becomes "°:#ABC12".
  if (f.ppdata) out.insert(0, "#");
  if (f.nicclass == "XXX") out.insert(0, ":");
  if (s.markLabel && !f.route.empty()) out.insert(0, kDegree);
}

// Altitude label and selected altitude (kind 3).
void AltitudeField(const LabelSettings& s, const Tflight& f, std::string& out) {
  out = f.altlabel;
  if (!f.selalt.empty()) {
    if (!f.bds40valid) out += '$';
    // "F350" with selected altitude "350" gives "F350=", and with "370" it gives "F350>370". A
    // selected altitude that is not valid puts "$" before the sign, as in "F350$>370".
    if (f.altlabel.size() > 3 && Part(f.altlabel, 2, 3) == f.selalt)
      out += '=';
    else
      out.append(">").append(f.selalt);
  }
  const std::string_view rate = TrimBlanksAndControls(f.vrate);
  // A label with "-", such as "G---", holds no altitude to compare, and a selected altitude that
  // is not valid proves nothing about the direction.
  if (!rate.empty() && !f.selalt.empty() && !f.altlabel.empty() && !Has(f.altlabel, "-") &&
      f.bds40valid) {
    const int a = StrToIntOr1(Part(f.altlabel, 2, 3));
    const int sel = StrToIntOr1(f.selalt);
    // Climbing or descending away from the selected altitude.
    if ((rate[0] == '-' && sel > a) || (rate[0] == '+' && sel < a)) out.insert(0, "%");
  }
  if (out.empty()) return;
  const int v = s.layout.variant(kVariantAltitude);
  // The variants combine two choices: 1 and 3 write the long prefix, 2 and 3 add the unit and
  // write "GND" for "G---".
  if (v == 1 || v == 3) {
    ReplaceFirst(out, "F", "FL");
    ReplaceFirst(out, "A", "ALT");
  }
  if (v == 2 || v == 3) {
    ReplaceFirst(out, "G---", "GND");
    if (out[0] == 'A') {
      if (Has(out, ">") || Has(out, "=")) {
        ReplaceFirst(out, "=", "ft=");
        ReplaceFirst(out, ">", "ft>");
        // Moves the unit back next to the number. With variant 3, "A045$>050" becomes
        // "ALT045$>050", then "ALT045$ft>050", and here "ALT045ft$>050".
        ReplaceFirst(out, "$ft", "ft$");
      } else {
        out += "ft";
      }
    }
  }
}

void MachField(int variant, const std::string& mach, std::string& out) {
  // The two-digit form is cut, not rounded: "785" gives "M.78" in variant 5.
  const std::string_view two = std::string_view(mach).substr(0, 2);
  switch (variant) {
    case 1: out.assign("M").append(two); break;
    case 2: out.assign(".").append(mach); break;
    case 3: out.assign(".").append(two); break;
    case 4: out.assign("M.").append(mach); break;
    case 5: out.assign("M.").append(two); break;
    default: out.assign("M").append(mach); break;
  }
}

void RegistrationField(int variant, const std::string& reg, std::string& out) {
  out = reg;
  // "AB-CDE" gives "ABCDE" in variant 0 and "DE" in variant 2; other variants keep it unchanged.
  // The size test keeps the subtraction from wrapping on texts shorter than two characters.
  if (variant == 0) ReplaceFirst(out, "-", "");
  if (variant == 2 && out.size() > 2) out.erase(0, out.size() - 2);
}

// Navigation status of a vessel, by the digit in vmode.
std::string_view NavigationStatus(char vmode) {
  static constexpr std::string_view kStatus[] = {"UWAY", "ANCH", "NOCM", "REST", "DRGH",
                                                 "MOOR", "AGND", "FISH", "SAIL"};
  // '5' gives "MOOR"; a character outside '0' to '8' gives an empty text.
  const int k = vmode - '0';
  return k >= 0 && k < int(std::size(kStatus)) ? kStatus[k] : std::string_view();
}

// The field text into `out` (emptied first).
void WriteField(const LabelSettings& s, int kind, const Tflight& f, PolarTexts polar,
                bool userColored, std::string& out) {
  out.clear();
  const LabelLayout& l = s.layout;
  switch (kind) {
    case kFieldFlightId: return FlightIdField(s, f, out);
    case kFieldModeS: out = f.hex; return;
    case kFieldSquawk:
      out = f.squawk;
      if (!out.empty() && l.variant(kVariantSquawk) == 1) out.insert(0, "SQ");
      return;
    case kFieldAltitude: return AltitudeField(s, f, out);
    case kFieldVerticalRate: {
      const std::string_view rate = TrimBlanksAndControls(f.vrate);
      if (rate.empty()) return;
      const int v = l.variant(kVariantVrate);
      if (v == 1 || v == 2) out = "V";
      out.append(rate);
      // The rate counts hundreds of feet per minute, so "-12" becomes "V-1200ft/min".
      if (v == 2) out += "00ft/min";
      return;
    }
    case kFieldTrueTrack: {
      if (f.track.empty()) return;
      // Track "045" gives "045°" in variant 0, "TT045°" in 1, "TT045" in 2 and the bare number
      // otherwise.
      const int v = l.variant(kVariantTtrack);
      if (v == 1 || v == 2) out = "TT";
      out += f.track;
      if (v == 0 || v == 1) out += kDegree;
      return;
    }
    case kFieldHeading: {
      if (f.heading.empty()) return;
      out.assign("H").append(f.heading);
      // A vessel's heading ends here, without variants and without the "$" of the Mode S data.
      if (f.isais) return;
      const int v = l.variant(kVariantHeading);
      if (v == 1 || v == 3) out += kDegree;
      if (v == 2 || v == 3) out.insert(0, "M");
      // The validity mark comes last so that it stands in front of every prefix: variant 3 turns
      // "045" into "$MH045°" when the data is not valid.
      return Stale(out, f.bds60valid);
    }
    case kFieldGroundSpeed: {
      // Nothing at all without a speed: no lone "kt" or "GS".
      if (f.gspeed.empty()) return;
      const int v = l.variant(kVariantGndSpeed);
      if (v == 2 || v == 3) out = "GS";
      out += f.gspeed;
      if (v == 1 || v == 3) out += "kt";
      return;
    }
    case kFieldTas: {
      if (f.tas.empty()) return;
      const int v = l.variant(kVariantTas);
      // Variants 2 and up take the long prefix, and 1 and 3 the unit: "450" gives "t450",
      // "t450kt", "TAS450" and "TAS450kt" for 0 to 3.
      out.assign(v >= 2 ? "TAS" : "t").append(f.tas);
      if (v == 1 || v == 3) out += "kt";
      return;
    }
    case kFieldMach:
      if (f.mach.empty()) return;
      MachField(l.variant(kVariantMach), f.mach, out);
      return Stale(out, f.bds60valid);
    case kFieldIas: {
      if (f.ias.empty()) return;
      const int v = l.variant(kVariantIas);
      if (v == 0 || v == 1) out = "i";
      if (v == 2 || v == 3) out = "IAS";
      out += f.ias;
      if (v == 1 || v == 3) out += "kt";
      return Stale(out, f.bds60valid);
    }
    case kFieldRoll:
      if (f.roll.empty()) return;
      out.assign("b").append(f.roll);
      return Stale(out, f.bds50valid);
    case kFieldTurnRate:
      if (f.turnrate.empty()) return;
      // A vessel's turn rate is shown as it stands, with neither "r" nor "$".
      if (f.isais) {
        out = f.turnrate;
        return;
      }
      out.assign("r").append(f.turnrate);
      return Stale(out, f.bds50valid);
    case kFieldAltimeter: {
      if (f.baro.empty()) return;
      const int v = l.variant(kVariantQnh);
      out.assign(v >= 2 ? "QNH" : "Q").append(f.baro);
      if (v == 1 || v == 3) out += "hPa";
      return Stale(out, f.bds40valid);
    }
    case kFieldGpsDiff:
      if (!f.gpsdiff.empty()) out.assign("(").append(f.gpsdiff).append(")");
      return;
    case kFieldVerticalMode:
      // For a vessel the same member holds the navigation status digit, so it is translated before
      // the blank test meant for aircraft.
      if (f.isais) {
        out.assign("[").append(NavigationStatus(f.vmode)).append("]");
        return;
      }
      if (IsBlank(f.vmode)) return;
      out.assign("[").append(1, f.vmode).append("]");
      return Stale(out, f.bds40valid);
    case kFieldTypeAll: out = f.actype; return;
    case kFieldTypeUserColoured:
      if (userColored) out = f.actype;
      return;
    case kFieldRegAll: return RegistrationField(l.variant(kVariantReg), f.registration, out);
    case kFieldRegUserColoured:
      if (userColored) RegistrationField(l.variant(kVariantReg), f.registration, out);
      return;
    case kFieldRoute: out = f.route; return;
    // With both texts empty a single blank is left, which WriteLine trims away.
    case kFieldLatLon: out.assign(f.lattext).append(" ").append(f.lontext); return;
    case kFieldPolar:
      // The empty test has to come first, since the next one reads the first character.
      if (polar.bearing.empty() || polar.bearing[0] == '?') return;
      out.assign(polar.bearing).append(kDegree).append("/").append(polar.range);
      return;
    case kFieldRawAltitude:
      if (!f.rawalt.empty()) out.assign("*").append(f.rawalt);
      return;
    case kFieldStationId:
      if (!f.stationid.empty() && f.stationid != "0000") out.assign("#").append(f.stationid);
      return;
    default: return;  // blank, and kinds the layout cannot hold
  }
}

// Trim(Trim(Trim(Trim(t0) + " " + t1) + " " + t2) + " " + t3), built in place:
// a field after a non-empty start keeps its leading blanks.
void WriteLine(const LabelSettings& s, int page, int line, const Tflight& f, PolarTexts polar,
               bool userColored, std::string& field, std::string& out) {
  // The field buffer and the line must be different strings, because each field empties the buffer
  // while the line holds the text joined so far.
  out.clear();
  if (page < 0 || page >= kLabelPages || line < 0 || line >= kLabelLines) return;
  for (int k = 0; k < kLabelFields; ++k) {
    WriteField(s, s.layout.kind(page, line, k), f, polar, userColored, field);
    std::string_view t = field;
    if (out.empty()) {
      out.assign(TrimBlanksAndControls(t));
      continue;
    }
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    // Only trailing blanks were removed, so "ABC" followed by "  12 " gives "ABC", three blanks
    // and "12".
    if (!t.empty()) out.append(" ").append(t);
  }
}

// Every pair of blanks becomes one blank, in one pass from the left.
void HalveBlankPairs(std::string& t) {
  // Works in place: the write position never passes the read position. Three blanks become two,
  // and four also become two, because the result is not scanned again.
  std::size_t to = 0;
  for (std::size_t i = 0; i < t.size(); ++to) {
    if (t[i] == ' ' && i + 1 < t.size() && t[i + 1] == ' ') {
      t[to] = ' ';
      i += 2;
    } else {
      t[to] = t[i++];
    }
  }
  t.resize(to);
}

}  // namespace

std::string FormatLabelField(const LabelSettings& settings, int kind, const Tflight& f,
                             PolarTexts polar, bool userColored) {
  std::string out;
  WriteField(settings, kind, f, polar, userColored, out);
  return out;
}

// Gives the line as joined, without the halving of blank pairs that ComposeLabel applies at the
// end.
std::string ComposeLabelLine(const LabelSettings& settings, int page, int line, const Tflight& f,
                             PolarTexts polar, bool userColored) {
  std::string field, out;
  WriteLine(settings, page, line, f, polar, userColored, field, out);
  return out;
}

void ComposeLabel(const LabelSettings& settings, int page, const Tflight& f, PolarTexts polar,
                  bool userColored, ComposeOptions options, ComposedLabel& out) {
  // The result object may still hold another flight's label, so it is emptied even when the label
  // is suppressed.
  out.fifth.clear();
  for (std::string& line : out.lines) line.clear();
  if (options.suppress) return;
  // The field buffer is the fifth line's string, empty again afterwards.
  std::string& field = out.fifth;
  std::size_t used = 0;
  for (int l = 0; l < kLabelLines; ++l) {
    std::string& target = out.lines[used];
    WriteLine(settings, page, l, f, polar, userColored, field, target);
    if (!target.empty()) ++used;
  }
  // The wind may go into this same string below, and the text of the last field must not remain in
  // front of it.
  field.clear();
  // An aircraft without a computed wind gets no wind line (not a lone "$").
  if (options.withWind && !f.windtext.empty()) {
    // The wind follows directly after the last used line and takes the fifth string only when the
    // regular lines are full. The target is empty either way, so assigning "$" loses nothing.
    std::string& target = used < out.lines.size() ? out.lines[used] : out.fifth;
    if (!f.windfresh) target = "$";
    target += f.windtext;
  }
  // The fifth string is left out, so a wind text placed there keeps its blanks.
  for (std::string& line : out.lines) HalveBlankPairs(line);
}

std::string AisShipTypeText(int shipType) {
  struct Range {
    int first, last;
    const char* text;
  };
  static constexpr Range kTypes[] = {
      {20, 20, "WIG"},         {29, 29, "WIG"},        {21, 24, "WIG HAZ"},   {30, 30, "FISHING"},
      {31, 32, "TOWING"},      {33, 33, "UNDERWATER"}, {34, 34, "DIVING"},    {35, 35, "MILITARY"},
      {36, 36, "SAILING"},     {37, 37, "PLEASURE"},   {40, 40, "HSC"},       {49, 49, "HSC"},
      {41, 44, "HSC HAZ"},     {50, 50, "PILOT"},      {51, 51, "SAR"},       {52, 52, "TUGBOAT"},
      {53, 53, "PORT TENDER"}, {54, 54, "ANTI-POLL"},  {55, 55, "POLICE"},    {58, 58, "MEDICAL"},
      {59, 59, "MOB-83"},      {60, 60, "PASS"},       {69, 69, "PASS"},      {61, 64, "PASS HAZ"},
      {70, 70, "CGO"},         {79, 79, "CGO"},        {71, 74, "CGO HAZ"},   {80, 80, "TANKER"},
      {89, 89, "TANKER"},      {81, 84, "TANKER HAZ"}, {90, 90, "OTHER"},     {99, 99, "OTHER"},
      {91, 94, "OTHER HAZ"},
  };
  // The ranges do not overlap, so their order does not affect the result. 72 gives "CGO HAZ",
  // while 75 lies in a gap and gives an empty text.
  for (const Range& r : kTypes)
    if (shipType >= r.first && shipType <= r.last) return r.text;
  return {};
}

std::string AisShipTypeText(const Tflight& f) {
  // A category that does not parse as an integer gives an empty text, the same as an unlisted
  // type.
  const std::optional<std::int32_t> type = ParseInteger(f.category);
  return type ? AisShipTypeText(*type) : std::string();
}

}  // namespace radar_frame

}  // namespace torvask
