/*
 * Finds a flight's route in text files and derives the console's arrival and departure texts from
 * it. LookupRoute tries the sources in a fixed order and passes what it finds to MarkConsole,
 * which compares it with the home airport. Look-ups read through a cache of parsed files. The two
 * methods that change the user's routes work on a freshly read file instead, save it and drop its
 * cached copy.
 */
#include "traffic/core/routes.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ini_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr int kMaxGwiLines = 100;
// Limits only the route kept in the flight entry; the file gets the whole text.
constexpr std::size_t kRouteCapacity = 32;

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

// Upper case only, so LookupRoute finds nothing for a callsign with a lower-case airline code.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Character at a position counted from 1; NUL outside the text.
char At(const std::string& s, int pos) {
  return pos >= 1 && pos <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos - 1)] : '\0';
}

bool Contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// A key or value that would end its line or read as a section or comment.
bool BreaksIniKey(std::string_view s) {
  return s.find_first_of("=[];\r\n") != std::string_view::npos;
}
bool BreaksIniValue(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// One schedule line. from and to are whole day numbers, compared with today's, and both ends count
// as inside.
struct Tgwiflt {
  std::uint16_t from = 0, to = 0;
  std::array<char, 7> days{};  // Monday to Sunday, 'X' = operates
  std::string route;
};

// "from;to;m1;...;m7;route"
Tgwiflt ParseGwiLine(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // A line without a semicolon still gives one part, so parts[0] below exists.
  for (;;) {
    const auto semi = line.find(';', start);
    parts.push_back(line.substr(start, semi == std::string_view::npos ? semi : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  Tgwiflt g;
  g.from = static_cast<std::uint16_t>(StrToIntOr1(parts[0]));
  // A missing end day becomes day 1, which lies before any present-day date, so such a line
  // matches nothing.
  g.to = static_cast<std::uint16_t>(parts.size() > 1 ? StrToIntOr1(parts[1]) : 1);
  for (std::size_t d = 0; d < 7; ++d) {
    // Parts 2 to 8 are the weekdays and part 9 is the route. Missing or empty days become blanks,
    // which do not count as operating.
    const std::size_t k = d + 2;
    g.days[d] = (k < parts.size() && !parts[k].empty()) ? parts[k].front() : ' ';
  }
  if (parts.size() > 9) g.route.assign(parts[9]);
  return g;
}

}  // namespace

RouteBook::RouteBook(std::filesystem::path programFolder, const Clock& clock)
    : folder_(std::move(programFolder) / "skarnel-routes"), clock_(clock) {}

void RouteBook::setHomeAirport(std::string_view airport) { home_ = UpperAscii(Trim(airport)); }

// The pointer leads into cache_, so it must not be kept past a later read or erase of the same
// file.
const IniFile* RouteBook::CachedFile(const std::filesystem::path& file) const {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    cache_.erase(file);
    return nullptr;
  }
  // Time and size are taken before the file is read. A change in between leaves the older stamp in
  // the cache, so the next look-up reads the file again.
  const auto time = std::filesystem::last_write_time(file, ec);
  const auto size = std::filesystem::file_size(file, ec);
  auto it = cache_.find(file);
  if (it == cache_.end() || it->second.time != time || it->second.size != size) {
    CachedIni fresh{time, size, IniFile(file)};
    it = cache_.insert_or_assign(file, std::move(fresh)).first;
  }
  return &it->second.ini;
}

std::string RouteBook::ReadRouteValue(const std::filesystem::path& file,
                                      const std::string& key) const {
  const IniFile* ini = CachedFile(file);
  return ini ? ini->readString("routes", key) : std::string();
}

// The first source with a value wins: the schedule for GWI, then the two airline files, then the
// user's routes. A user route therefore does not override an airline file.
std::string RouteBook::LookupRoute(const std::string& callsign, Tflight& entry) const {
  if (callsign.size() < 4 || !IsLetter(callsign[0]) || !IsLetter(callsign[1]) ||
      !IsLetter(callsign[2]))
    return {};
  std::string r;
  if (callsign.compare(0, 3, "GWI") == 0) r = LookupGwiRoute(Trim(SafeCopy(callsign, 4, 4)));
  const std::string airline = callsign.substr(0, 3);
  const std::string number = UpperAscii(callsign.substr(3));
  if (r.empty()) r = ReadRouteValue(folder_ / (airline + ".rte"), number);
  if (r.empty()) r = ReadRouteValue(folder_ / (airline + ".rte1"), number);
  if (r.empty()) r = ReadRouteValue(folder_ / "console.rte2", UpperAscii(callsign));
  // Tested after all sources, so a value holding "eq" counts as no route and no further source is
  // tried.
  if (Contains(r, "eq")) r.clear();
  if (!r.empty()) MarkConsole(r, entry);
  return r;
}

// Works on the layout around the first dash. With home HAM, "FRA 1200-1305 HAM" gives the arrival
// text "FRA/1305", and "HAM 1200-1305 FRA" gives the departure text "1200/FRA". The flags are only
// set here, not cleared.
void RouteBook::MarkConsole(const std::string& r, Tflight& e) const {
  const std::string& h = home_;
  if (Contains(r, " " + h) || Contains(r, "-" + h)) e.arrival = true;
  if (Contains(r, h + "-"))
    e.departure = true;
  else if (!e.arrival && Contains(r, h + " "))
    e.departure = true;
  const auto dash = r.find('-');
  // Position of the dash counted from 1, as At and SafeCopy count; 0 means no dash. In "FRA
  // 1200-1305 HAM" it is 9.
  const int p = dash == std::string::npos ? 0 : static_cast<int>(dash) + 1;
  const int n = static_cast<int>(r.size());
  const std::string timeAfterDash =
      (p + 4 <= n && IsDigit(At(r, p + 1))) ? SafeCopy(r, p + 1, 4) : std::string(4, ' ');
  if (e.arrival) {
    std::string origin;
    if (Contains(r, "("))
      origin = SafeCopy(r, 1, 3) + "/";
    else if (p >= 5 && At(r, p - 1) == ' ')
      origin = SafeCopy(r, p - 4, 3) + "/";
    else if (p >= 9 && IsDigit(At(r, p - 1)))
      origin = SafeCopy(r, p - 8, 3) + "/";
    else
      origin = "   /";
    e.arrtext = origin + timeAfterDash;
  }
  if (e.departure) {
    std::string dest;
    if (p + 4 <= n && At(r, p + 1) == ' ')
      dest = SafeCopy(r, p + 2, 3);
    else if (p + 8 <= n && IsDigit(At(r, p + 1)))
      dest = SafeCopy(r, p + 6, 3);
    else
      dest = "    ";
    const std::string time =
        (p >= 5 && IsDigit(At(r, p - 1))) ? SafeCopy(r, p - 4, 4) + "/" : std::string("    /");
    e.deptext = time + dest;
  }
  // With neither an airport nor a time found, only the slash and blanks are left, as for
  // "FRA-HAM", and the text is emptied.
  if (Trim(e.arrtext) == "/") e.arrtext.clear();
  if (Trim(e.deptext) == "/") e.deptext.clear();
}

std::string RouteBook::LookupGwiRoute(const std::string& number) const {
  const IniFile* gwi = CachedFile(folder_ / "gwi.txt");
  if (!gwi) return {};
  const IniFile& ini = *gwi;
  const std::string section = "GWI" + number;
  std::vector<Tgwiflt> lines;
  // Reads F0, F1 and so on up to F99. The first missing or empty key ends the list, so a gap in
  // the numbering hides the lines after it.
  for (int k = 0; k < kMaxGwiLines; ++k) {
    const std::string value = ini.readString(section, "F" + std::to_string(k));
    if (value.empty()) break;
    lines.push_back(ParseGwiLine(value));
  }
  const TDateTime local = LocalDateTime(clock_);
  // The cast drops the time of day, leaving the whole day number.
  const auto day = static_cast<std::uint16_t>(static_cast<long>(local));
  const int sundayFirst = DecodeDateTime(local).dayOfWeek;  // 1 = Sunday
  // Sunday, 1, becomes (1 + 5) % 7 + 1 = 7 and Monday, 2, becomes 1, matching the Monday-first
  // days array.
  const int iso = (sundayFirst + 5) % 7 + 1;                 // 1 = Monday
  for (const auto& g : lines)
    if (g.days[static_cast<std::size_t>(iso - 1)] == 'X' && g.from <= day && day <= g.to)
      return g.route;
  return {};
}

bool RouteBook::AddUserRoute(const std::string& flightId, const std::string& airport,
                             bool departure, Tflight& entry) {
  if (flightId.size() < 4 || flightId.front() == '&') return false;
  // The id becomes a key and the airport part of a value, so the id has the stricter test.
  if (BreaksIniKey(flightId) || BreaksIniValue(airport)) return false;
  const std::string route = departure ? airport + "-" : "-" + airport;
  const auto file = folder_ / "console.rte2";
  IniFile ini(file);
  ini.writeString("routes", UpperAscii(flightId), route);
  ini.save();
  // Dropped by hand, because a rewrite of equal size within the file system's time resolution
  // would look unchanged to CachedFile.
  cache_.erase(file);
  entry.route = route.substr(0, kRouteCapacity);
  return true;
}

void RouteBook::DeleteUserRoute(const std::string& flightId, Tflight& entry) {
  const auto file = folder_ / "console.rte2";
  std::error_code ec;
  // Without the file there is nothing to delete, and none is created; the entry's route is emptied
  // either way.
  if (std::filesystem::is_regular_file(file, ec)) {
    IniFile ini(file);
    ini.deleteKey("routes", UpperAscii(flightId));
    ini.save();
    cache_.erase(file);
  }
  entry.route.clear();
}

}  // namespace torvask
