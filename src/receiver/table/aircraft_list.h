#pragma once
// The lines of the receiver's list while "List" is up: one fixed-column line
// per aircraft (Mode-S) or per Mode A/C code seen, the list header, the sort
// keys of a one-shot sort, and how each line is coloured when drawn.
//
// Plain code on values; the statistics timer fills the list with these lines
// and the main window draws them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/table/flight_table.h"
#include "receiver/demod/modeac_demod.h"

namespace pellwin {

inline constexpr std::string_view kAircraftListHeader = "ICAO   C/S      ALT..MCP V/S GS  TT  SSR  G*456^";
// The header of a sorted list: its key (17 blanks) sorts before every line.
inline constexpr std::string_view kSortedAircraftListHeader =
    "                 #ICAO   C/S      ALT..MCP V/S GS  TT  SSR  G*456^";

// An aircraft line and the texts of its columns (the sort keys).
struct AircraftLine {
  std::string icao;      // address as stored
  std::string callsign;  // 8 characters as stored
  std::string altitude;  // altitude block: label and selected altitude
  std::string vrate;     // 3 characters
  std::string gspeed;    // 3 characters
  std::string track;     // 3 characters
  std::string squawk;    // 4 characters
  std::string text;      // the whole line
};

// "%w.pd" with at least `digits` digits after the sign (-1 with 3 gives "-001").
std::string ZeroPadded(int value, int digits);

// The line of one aircraft. Does not change the entry: the caller counts its
// marks down first (CountDownMarks), as the list pass does.
AircraftLine BuildAircraftLine(const TFlight& f);
// The key of a sort column: 1 address, 2 callsign, 3 altitude block, 4
// vertical rate, 5 ground speed, 6 track, 7 squawk; empty for 0 (no sort)
// and for unknown columns.
std::string SortKey(const AircraftLine& line, int column);
// The line of a sorted list: key, "#", the line.
std::string KeyedLine(const AircraftLine& line, int column);

// The sort column under the pointer's x position (pixels) on the header.
int SortColumnAt(int x);

// What a list line shows: the text after its first "#", or all of it.
std::string_view DrawnText(std::string_view text);

// Case-blind order of a sorted list.
bool ListTextLess(std::string_view a, std::string_view b);

// The Mode A/C list: "%4.4d" of every code seen more than 10 times, with
// " (F" + flight level + ")" when the code's flight level is above -2.
std::vector<std::string> ModeACCodeLines(const ModeACTables& tables);
// The decay of every 7th tick: above 10 -> 5, above 5 -> 2, above 0 -> 1, else 0.
void DecayModeACSightings(ModeACTables& tables);

// Colours of a drawn list line.
struct ListRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const ListRgb&, const ListRgb&) = default;
};
inline constexpr ListRgb kListBackground{37, 37, 37};
inline constexpr ListRgb kListText{0, 255, 0};  // lime

struct ListLineStyle {
  ListRgb background = kListBackground;
  ListRgb text = kListText;
  bool bar = false;  // the background covers the whole width (header, emergency)
  // Part of the drawn text in another colour (count 0: none); first is 0-based.
  int highlightFirst = 0;
  int highlightCount = 0;
  ListRgb highlightText{};
  ListRgb highlightBackground = kListBackground;
};

struct ListLineContext {
  bool plain = false;    // "List" down or tuner A in Mode A/C: every line plain
  bool header = false;   // the first line of the list
  bool frozen = false;   // the aircraft list is frozen
  const TFlight* entry = nullptr;  // the aircraft of the line, if any
};
ListLineStyle StyleOfListLine(const ListLineContext& context);

}  // namespace pellwin
