#pragma once
// The flight-list pass of every feed tick: the lines of the no-position list
// (the aircraft without position, or all of them), the list colour of each
// listed aircraft in both radar windows, the no-position log lines, and the
// ageing of the aircraft without position. Plain values in and out: the
// display reads the windows' controls into FlightListInputs, and puts the
// lines into the list window and the log lines into the log.
//
// A line carries the aircraft's index in `flights` right-aligned in its
// characters 22-25; the list windows read it back from there.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "traffic/core/colour_tables.h"
#include "traffic/core/flight_table.h"

namespace torvask {

// The sort button that is down (`spbsortid` .. `spbsortsq`), or none.
enum class ListSortKey { none, id, altitude, registration, squawk };

inline constexpr int kListUserColours = 13;  // "User1" .. "User13"

// What one radar window's colour list `cbcolors` switches for the lists:
// the trend colours (items 25, 26) and the user colours (items 30..42) with
// their search texts.
struct ListColourSwitches {
  bool climbing = false;
  bool descending = false;
  std::array<bool, kListUserColours> user{};
  std::array<std::string, kListUserColours> userText;
};

// One radar window's altitude limit combos `cblower`, `cbupper`, as texts.
struct AltitudeLimitTexts {
  std::string lower = "GND";
  std::string upper = "UNL";
};

struct FlightListInputs {
  ListSortKey sort = ListSortKey::id;
  bool filterDown = false;            // `sbfilter`
  std::string filterCaption = "Fi1";  // "Fi2" takes the limits of radar window 2
  std::array<AltitudeLimitTexts, 2> limits;  // radar window 1, 2
  bool userColouredOnly = false;             // `buuconly`
  bool allAircraft = false;                  // `spbnopos`: also aircraft with position
  int selected = -1;                         // the list's selected aircraft, -1 none
  std::array<ListColourSwitches, 2> colours;  // radar window 1, 2
  // The no-position log: started and its mark set, `cbsavenopos`, `cbselectedflight`.
  bool logOpen = false;
  bool logWithoutPosition = false;
  bool logUserColouredOnly = false;
};

struct FlightListResult {
  std::vector<std::string> lines;     // in visit order; the list window sorts them
  std::string caption;                // "12 no position flights"
  std::vector<std::string> logLines;  // each ended by CR LF
};

// Hundreds of feet of an altitude limit: "UNL" 999, "GND" 0, else the number
// (1 for a text that is none).
int AltitudeLimitValue(std::string_view text);

// Characters 1-8 of a line.
std::string ListSortKeyText(const Tflight& f, int index, ListSortKey sort);
// The whole line of an entry, sort key first.
std::string NoPositionLine(const Tflight& f, int index, ListSortKey sort);
// One log line: twelve quoted fields, the time of the pass in UTC.
std::string NoPositionLogLine(const Tflight& f, TDateTime nowUtc);
// A field of a log line: in double quotes, a quote inside doubled.
void AppendQuotedField(std::string& out, std::string_view text);

// The index a list line carries in characters 22-25; -1 for a line without
// one or with one outside the table.
int ListLineIndex(std::string_view line);
// The order of the sorted lists: bytes, ASCII letters without regard to
// case; lines equal so are ordered by their bytes.
bool ListLineLess(std::string_view a, std::string_view b);

// The pass. Writes each listed entry's list colour and user-colour mark into
// both radar windows through the table's radar hooks, ages every entry
// without position (uinactive, udrop: three times the positioned
// thresholds) and fills `out` (its buffers are reused).
void UpdateFlightListLines(FlightTable& table, const ColourTables& colours,
                           const FlightListInputs& in, TDateTime nowUtc, TDateTime uinactive,
                           TDateTime udrop, FlightListResult& out);

}  // namespace torvask
