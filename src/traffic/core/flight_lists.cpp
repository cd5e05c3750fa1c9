/*
 * Turns flight records into text lines of fixed column widths and runs the per-tick pass over the
 * whole table. UpdateFlightListLines visits each index once, the selected aircraft last. A visit
 * first colours a listed entry, then applies the filters and appends its line and log line, and
 * finally has the table age the entry, so a line shows the state before that ageing. Each line
 * starts with a sort key made so that plain ascending text order gives the wanted list order. The
 * small Append helpers extend one string in turn, so every column must come out at its exact width
 * or the later ones shift, including the index that ListLineIndex reads back.
 */
#include "traffic/core/flight_lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr int kColorClimbing = kColorUserFirst + 2;    // "Climbing flights"
constexpr int kColorDescending = kColorUserFirst + 3;  // "Descending flights"
constexpr int kColorUser1 = kColorUserFirst + 7;       // "User1" .. "User13"
constexpr char kDegreeSign = '\xB0';
// The column widths of AppendLine added up: 8+12+1+4+5+4+4+8+6+5+5+5+9+1 = 77, with the "#"
// included. It only sizes the reserve in the pass, so the line content does not depend on it.
constexpr std::size_t kLineLength = 77;  // up to the "#" before the route

// Strips blanks and control characters at both ends. The result points into the argument's text
// and must not outlive it. The unsigned casts keep bytes from 0x80 up, such as the degree sign,
// from counting as negative and being stripped.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The text cut or padded with blanks on the right to its width.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  // Capped at the width, so width - n below cannot wrap around for a longer text.
  const std::size_t n = std::min(text.size(), width);
  out.append(text.data(), n);
  out.append(width - n, ' ');
}

// The text right-aligned in its width; a longer one keeps its first characters.
void AppendRightAligned(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text.data(), std::min(text.size(), width));
}

void AppendNumber(std::string& out, int value, std::size_t width) {
  // Sixteen characters hold any 32-bit int with its sign, so to_chars has room for every value and
  // its error code need not be looked at.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  AppendRightAligned(out, std::string_view(digits, std::size_t(end - digits)), width);
}

// Characters 2-4 of an altitude label as a number (1 for none).
int LabelLevel(std::string_view altlabel) {
  // The size test comes first because substr throws when its start lies past the end. "F350" gives
  // 350; an empty or one-character label is passed on as empty text.
  return StrToIntOr1(altlabel.size() > 1 ? altlabel.substr(1, 3) : std::string_view());
}

void AppendId(std::string& out, const Tflight& f, std::size_t width) {
  const std::string_view label = Trimmed(f.label);
  if (label.empty() || label.front() == '&') {
    // An aircraft known only by its registration (or nothing) shows its address.
    out += '~';
    // The tilde takes one of the columns, so the address gets width - 1 and the field keeps its
    // width. As "~" sorts after the ASCII letters and digits, these entries end up at the bottom
    // of a list sorted by id.
    AppendPadded(out, f.hex, width - 1);
  } else {
    AppendPadded(out, label, width);
  }
}

// Appends exactly 8 characters in every case, since the columns behind the key are found by
// position.
void AppendSortKey(std::string& out, const Tflight& f, int index, ListSortKey sort) {
  switch (sort) {
    case ListSortKey::id:
      AppendId(out, f, 8);
      return;
    case ListSortKey::altitude:
      if (f.altlabel.size() != 4) {
        // A blank key sorts before any digit, so entries without a four-character label come
        // first.
        out.append(8, ' ');
      } else if (f.altlabel.front() == 'G') {
        out.append("999     ");
      } else {
        // The level is subtracted from 999 so that ascending text order puts the highest first:
        // "F350" gives 649 and "F100" gives 899. Ground entries get 999 above, the key of level 0,
        // and so come last.
        AppendNumber(out, 999 - LabelLevel(f.altlabel), 3);
        out.append(5, ' ');
      }
      return;
    case ListSortKey::registration:
      AppendPadded(out, f.registration.size() > 1 ? f.registration : "", 8);
      return;
    case ListSortKey::squawk:
      AppendPadded(out, f.squawk.size() > 1 ? f.squawk : "", 8);
      return;
    case ListSortKey::none:
      break;
  }
  // Higher indexes first.
  char key[16];
  // Index 5 gives 99999994 and index 6 gives 99999993, which sorts before it. The fixed eight
  // digits make text order agree with number order.
  std::snprintf(key, sizeof key, "%8.8d", 99999999 - index);
  out.append(key, 8);
}

// Four columns: blank until a selected altitude has been seen, "=" when it equals the digits of
// the altitude label ("F350" with "350"), else the selected altitude itself.
void AppendSelectedAltitude(std::string& out, const Tflight& f) {
  if (!f.bds40seen)
    out.append(4, ' ');
  else if (f.altlabel.size() == 4 && std::string_view(f.altlabel).substr(1) == f.selalt)
    out.append("=   ");
  else
    AppendPadded(out, f.selalt, 4);
}

// The first speed there is: ground speed, else "i" indicated, "t" true air
// speed, "m" Mach; blank without any.
void AppendSpeed(std::string& out, const Tflight& f) {
  const std::string_view gspeed = Trimmed(f.gspeed);
  if (!gspeed.empty()) return AppendPadded(out, gspeed, 5);
  // Holds pointers, so the strings are not copied for each line. The array order is the order of
  // preference.
  const std::pair<char, const std::string*> marked[] = {{'i', &f.ias}, {'t', &f.tas}, {'m', &f.mach}};
  for (const auto& [mark, value] : marked)
    if (!value->empty()) {
      out += mark;
      return AppendPadded(out, *value, 4);
    }
  out.append(5, ' ');
}

// The track with a degree sign, else "H" and the heading; blank without either.
void AppendDirection(std::string& out, const Tflight& f) {
  const std::string_view track = Trimmed(f.track);
  const std::size_t start = out.size();
  if (!track.empty()) {
    out.append(track.data(), std::min<std::size_t>(track.size(), 4));
    out += kDegreeSign;
  } else if (!f.heading.empty()) {
    out += 'H';
    out.append(f.heading.data(), std::min<std::size_t>(f.heading.size(), 4));
  }
  // Both branches add at most 5 characters, a mark and up to four of text, and the rest is filled
  // with blanks. "87" becomes "87", the degree sign and two blanks.
  out.append(5 - std::min<std::size_t>(out.size() - start, 5), ' ');
}

void AppendLine(std::string& out, const Tflight& f, int index, ListSortKey sort) {
  AppendSortKey(out, f, index, sort);
  AppendId(out, f, 12);
  out += f.active == 1 ? '*' : '?';
  // Lands in characters 22-25, after 8 of sort key, 12 of id and the activity mark. ListLineIndex
  // relies on this place, so a change to the columns before it must be made there too.
  AppendNumber(out, index, 4);
  AppendPadded(out, f.altlabel, 5);
  AppendSelectedAltitude(out, f);
  AppendPadded(out, f.vrate, 4);
  AppendPadded(out, f.registration, 8);
  AppendPadded(out, f.actype, 6);
  AppendPadded(out, f.squawk, 5);
  AppendSpeed(out, f);
  AppendDirection(out, f);
  out.append(9, ' ');
  out += '#';
  out += f.route;
}

// "yyyy/mm/dd","hh:nn:ss.zzz", of the pass.
std::string LogTimeFields(TDateTime nowUtc) {
  const DateTimeParts p = DecodeDateTime(nowUtc);
  char text[64];
  std::snprintf(text, sizeof text, "\"%04d/%02d/%02d\",\"%02d:%02d:%02d.%03d\"", p.year, p.month,
                p.day, p.hour, p.minute, p.second, p.millisecond);
  return text;
}

// Adds nine fields and the squawk to the two quoted time fields, each with its comma in front. The
// time text is formatted once by the caller and shared by all lines of a pass.
void AppendLogLine(std::string& out, std::string_view timeFields, const Tflight& f) {
  out += timeFields;
  const std::string_view fields[] = {f.hex,
                                     Trimmed(f.callsign),
                                     f.gndmark,
                                     f.stationid,
                                     std::string_view(f.lattext).substr(0, 10),
                                     std::string_view(f.lontext).substr(0, 11),
                                     Trimmed(f.vratelog),
                                     f.gspeedtext,
                                     f.tracktext};
  for (std::string_view field : fields) {
    out += ',';
    AppendQuotedField(out, field);
  }
  out += ',';
  std::string squawk = f.squawk;
  // Short or empty squawks are padded to four characters inside the quotes; longer ones stay
  // whole.
  if (squawk.size() < 4) squawk.append(4 - squawk.size(), ' ');
  AppendQuotedField(out, squawk);
  out += "\r\n";
}

// The checked user colour lines of one window with a search text; a line
// without a text matches nothing.
class UserColourMatcher {
 public:
  // Keeps views into the texts of `sw`, which must therefore outlive the matcher. Leaving out
  // empty texts here is what lets match() call front() on every line.
  explicit UserColourMatcher(const ListColourSwitches& sw) {
    for (int k = 0; k < kListUserColours; ++k)
      if (sw.user[std::size_t(k)] && !sw.userText[std::size_t(k)].empty())
        lines_.push_back({k, sw.userText[std::size_t(k)]});
  }
  // The line (0..12) whose text occurs, last in list order, in the label or
  // the registration; -1 when none.
  int match(const Tflight& f) const {
    if (lines_.empty()) return -1;
    // Only texts whose first character occurs there are looked for.
    std::array<bool, 256> present{};
    for (const std::string* text : {&f.label, &f.registration})
      for (char c : *text) present[static_cast<unsigned char>(c)] = true;
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
      if (present[static_cast<unsigned char>(line->text.front())] &&
          (f.label.find(line->text) != std::string::npos ||
           f.registration.find(line->text) != std::string::npos))
        return line->k;
    return -1;
  }

 private:
  struct Line {
    int k;
    std::string_view text;
  };
  std::vector<Line> lines_;
};

// The colour of an entry before user colours: inactive, active, or a trend.
ColorTriple TrendColour(const Tflight& f, const ListColourSwitches& sw, const ColourTables& c) {
  const auto& dc = c.displaycolors;
  if (f.active != 1) return dc[kColorInactive];
  const std::string_view v = Trimmed(f.vrate);
  int trend = 0;
  if (v.size() > 1) {
    // A rate shown as one digit counts only from 5 (hundreds of feet a minute), or as 0.
    if (v.size() > 2 || v[1] > '4' || v[1] == '0') trend = v[0] == '+' ? 1 : v[0] == '-' ? -1 : 0;
  } else {
    trend = f.vtrend;
  }
  if (trend == 1 && sw.climbing) return dc[kColorClimbing];
  if (trend == -1 && sw.descending) return dc[kColorDescending];
  return dc[kColorActive];
}

// Both limits are inclusive: with 100 to 200, "F200" stays and "F201" is hidden. Entries without
// an altitude label are never hidden here, and those on the ground only when the lower limit is
// above 0.
bool HiddenByFilter(const Tflight& f, int lower, int upper) {
  if (f.altlabel.empty()) return false;
  if (f.altlabel.front() == 'G') return lower > 0;
  const int level = LabelLevel(f.altlabel);
  return level < lower || level > upper;
}

}  // namespace

int AltitudeLimitValue(std::string_view text) {
  if (text == "UNL") return 999;
  if (text == "GND") return 0;
  return StrToIntOr1(text);
}

std::string ListSortKeyText(const Tflight& f, int index, ListSortKey sort) {
  std::string key;
  AppendSortKey(key, f, index, sort);
  return key;
}

std::string NoPositionLine(const Tflight& f, int index, ListSortKey sort) {
  std::string line;
  AppendLine(line, f, index, sort);
  return line;
}

std::string NoPositionLogLine(const Tflight& f, TDateTime nowUtc) {
  std::string line;
  AppendLogLine(line, LogTimeFields(nowUtc), f);
  return line;
}

void AppendQuotedField(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

int ListLineIndex(std::string_view line) {
  if (line.size() < 25) return -1;
  // Offset 21 counted from zero is character 22. The blanks of the right alignment are trimmed
  // before parsing, so "  17" gives 17.
  const std::optional<std::int32_t> index = ParseInteger(Trimmed(line.substr(21, 4)));
  return index && *index >= 0 && *index < kMaxFlights ? *index : -1;
}

// The final byte comparison separates lines that differ only in case, so two lines are equivalent
// only when identical. A line that is the beginning of another comes first. Bytes compare as
// unsigned, which puts the degree sign after all ASCII.
bool ListLineLess(std::string_view a, std::string_view b) {
  const auto fold = [](char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void UpdateFlightListLines(FlightTable& table, const ColourTables& colours,
                           const FlightListInputs& in, TDateTime nowUtc, TDateTime uinactive,
                           TDateTime udrop, FlightListResult& out) {
  out.lines.clear();
  out.logLines.clear();
  // Left empty when the log is closed; the log condition in the visit tests logOpen too, so the
  // empty text is not written.
  const std::string timeFields = in.logOpen ? LogTimeFields(nowUtc) : std::string();
  const AltitudeLimitTexts& limits = in.limits[in.filterCaption == "Fi2" ? 1 : 0];
  const int lower = AltitudeLimitValue(limits.lower);
  const int upper = AltitudeLimitValue(limits.upper);
  const TDateTime trelease = table.ReleaseThreshold(nowUtc);
  RadarHooks& radar = table.radar();
  const auto& dc = colours.displaycolors;
  const UserColourMatcher userColours[2] = {UserColourMatcher(in.colours[0]),
                                            UserColourMatcher(in.colours[1])};

  auto visit = [&](int i) {
    Tflight& f = table.flights[std::size_t(i)];
    // Wider than the set that gets a line: an arrival with a position is coloured and matched
    // here, but has a line only when all aircraft are shown.
    const bool listed =
        !f.dropped && (f.nopos || f.arrival || f.departure || f.consolemark || in.allAircraft);
    if (listed) {
      // The trend colour goes to window 2 only, and before the loop below, so that a matching user
      // colour replaces it.
      radar.setFlightColour(2, i, TrendColour(f, in.colours[1], colours));
      bool userColoured = false;
      for (int tag : {2, 1}) {
        const int k = userColours[tag - 1].match(f);
        if (k >= 0) radar.setFlightColour(tag, i, dc[std::size_t(kColorUser1 + k)]);
        radar.setWindowUserColored(tag, i, k >= 0);
        userColoured = userColoured || k >= 0;
      }
      const bool hidden = (in.filterDown && HiddenByFilter(f, lower, upper)) ||
                          (in.userColouredOnly && !userColoured);
      if ((f.nopos || in.allAircraft) && !hidden) {
        std::string& line = out.lines.emplace_back();
        line.reserve(kLineLength + f.route.size());
        AppendLine(line, f, i, in.sort);
      }
      // Does not look at `hidden`: an aircraft filtered out of the list is still logged. A match
      // in either window counts as user coloured.
      if (f.nopos && in.logOpen && in.logWithoutPosition && f.updlog &&
          (!in.logUserColouredOnly || userColoured)) {
        AppendLogLine(out.logLines.emplace_back(), timeFields, f);
      }
    }
    // The release step of a dropped entry, or the ageing of a live one.
    table.AgeFlightWithoutPosition(i, trelease, uinactive, udrop);
  };
  // Skipping the selected index here and visiting it afterwards keeps it to one visit per pass.
  // With -1 or an index outside the table nothing is skipped and the loop covers everything.
  for (int i = 0; i < kMaxFlights; ++i)
    if (i != in.selected) visit(i);
  // The selected aircraft comes last.
  if (in.selected >= 0 && in.selected < kMaxFlights) visit(in.selected);

  // Counts the lines left after filtering, not all aircraft that qualify.
  out.caption = std::to_string(out.lines.size()) +
                (in.allAircraft ? " flights" : " no position flights");
}

}  // namespace torvask
