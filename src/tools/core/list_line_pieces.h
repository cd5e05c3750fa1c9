#pragma once
// What a row of the flight lists draws, as plain values: the pieces of text
// with their x offsets and colours, the italic font of an aircraft without a
// current altitude, and the frame of an identing aircraft. The list windows
// paint the pieces; tests read them.
//
// The lists draw in a monospaced font of kListCharAdvance pixels a character;
// texts stay Windows-1252 bytes (the degree sign is 0xB0).
#include <string>
#include <string_view>
#include <vector>

#include "traffic/core/colour_tables.h"
#include "traffic/core/flight_table.h"

namespace torvask {

inline constexpr int kListCharAdvance = 6;
inline constexpr int kNoPositionRowHeight = 11;
inline constexpr int kStackRowHeight = 13;

struct DrawnPiece {
  std::string text;
  int x = 0;  // from the row's left edge
  ColorTriple colour;
  friend bool operator==(const DrawnPiece&, const DrawnPiece&) = default;
};

enum class RowFrame { none, solid, dotted };

// A rectangle over the row's full height from `left` to `right`.
struct DrawnFrame {
  RowFrame style = RowFrame::solid;
  int left = 0;
  int right = 0;
  ColorTriple colour;
  friend bool operator==(const DrawnFrame&, const DrawnFrame&) = default;
};

struct DrawnRow {
  std::vector<DrawnPiece> pieces;
  bool italic = false;
  std::vector<DrawnFrame> frames;
};

// The line's colour: the list colour, `onground` for an aircraft on the
// ground, `distress` for one squawking an emergency.
ColorTriple ListLineColour(const Tflight& entry, const ColorTriple& listColour,
                           const ColourTables& colours);

// A no-position list line (the entry is the one the line's index names):
// a degree sign before the id when the aircraft has a route; the active mark
// and the index hidden; the selected altitude, and a speed marked "i", "t"
// or "m", drawn in `inactive` while their data is not valid.
DrawnRow NoPositionRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                       const ColourTables& colours);

// A stack list line: the label and the columns from the altitude on, at x 2,
// the sort key, the active mark and the index hidden.
DrawnRow StackRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                  const ColourTables& colours);

// An ATC console line: the label and the altitude at x 2, the selected
// altitude at 120 (in `inactive` while not valid), the columns from the
// vertical rate on at 142 and the speed at 434 (a marked speed in `inactive`
// while the enhanced data is not valid). A frame round the columns from 83
// to 145, dotted for an aircraft without position, and one round the label
// while the aircraft idents.
DrawnRow ConsoleRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                    const ColourTables& colours);

}  // namespace torvask
