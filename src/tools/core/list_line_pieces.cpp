/*
 * Turns a fixed-column list line and its flight entry into the text pieces, colours and frames of
 * one row. Each row function cuts the line by column number, takes the main colour from
 * ListLineColour and adds its pieces with AddPiece. The column numbers are a contract with
 * whatever builds the lines: a shift there moves text into the wrong piece.
 */
#include "tools/core/list_line_pieces.h"

namespace torvask {

namespace {

constexpr std::size_t kSortKeyWidth = 8;
constexpr int kIdentFrameRight = 64;
constexpr int kStackTextX = 2;

// Characters first..last (from 1) of a text, as far as it reaches.
std::string_view Columns(std::string_view text, std::size_t first, std::size_t last = std::string_view::npos) {
  // A short line gives an empty or shortened piece instead of an exception; `first` must be at
  // least 1.
  if (first > text.size()) return {};
  const std::size_t count = last == std::string_view::npos ? std::string_view::npos : last - first + 1;
  return text.substr(first - 1, count);
}

// The label and everything from the altitude on: the line without its sort
// key, active mark and index.
std::string VisibleText(std::string_view line) {
  const std::string_view t = Columns(line, kSortKeyWidth + 1);
  std::string text(Columns(t, 1, 12));
  text += Columns(t, 18);
  return text;
}

// A zero altitude counts as missing, except for entries with isais set.
bool ItalicFor(const Tflight& entry) { return entry.altcurrent == 0 && !entry.isais; }

void AddPiece(DrawnRow& row, std::string_view text, int x, const ColorTriple& colour) {
  // The text is copied, so views into a caller's local string may be passed.
  if (!text.empty()) row.pieces.push_back({std::string(text), x, colour});
}

// The frame round the label of an identing aircraft: solid while it idents,
// dotted while the ident fades.
void AddIdentFrame(DrawnRow& row, const Tflight& entry, int right, const ColorTriple& colour) {
  if (entry.idstate == 0) return;
  row.frames.push_back({entry.idstate == 2 ? RowFrame::dotted : RowFrame::solid, 0, right, colour});
}

// A speed other than the ground speed is marked by its letter.
bool MarkedSpeed(std::string_view speed) {
  return !speed.empty() && speed[0] != ' ' && !(speed[0] >= '0' && speed[0] <= '9');
}

}  // namespace

ColorTriple ListLineColour(const Tflight& entry, const ColorTriple& listColour,
                           const ColourTables& colours) {
  // Tested first, so distress wins over the on-ground colour when both apply.
  if (entry.emergcolour) return colours.displaycolors[kColorDistress];
  if (entry.gndmark == "1") return colours.displaycolors[kColorOnGround];
  return listColour;
}

DrawnRow NoPositionRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                       const ColourTables& colours) {
  DrawnRow row;
  row.italic = ItalicFor(entry);
  const ColorTriple colour = ListLineColour(entry, listColour, colours);
  const ColorTriple& inactive = colours.displaycolors[kColorInactive];
  // A space stands in for the degree sign, so the columns stay the same without a route. With this
  // extra character and five columns hidden, column n of `d` from 14 on is column n + 4 behind the
  // sort key.
  const std::string d = (entry.route.empty() ? " " : "\xB0") + VisibleText(line);
  AddPiece(row, Columns(d, 1, 18), 0, colour);
  AddPiece(row, Columns(d, 19, 22), 124, entry.bds40valid ? colour : inactive);
  // Four characters of 6 pixels from 124 end at 148, where this piece starts.
  AddPiece(row, Columns(d, 23, 45), 148, colour);
  AddPiece(row, Columns(d, 46), 310, MarkedSpeed(Columns(d, 46)) && !entry.bds60valid ? inactive : colour);
  AddIdentFrame(row, entry, kIdentFrameRight, colour);
  return row;
}

DrawnRow StackRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                  const ColourTables& colours) {
  DrawnRow row;
  row.italic = ItalicFor(entry);
  AddPiece(row, VisibleText(line), kStackTextX, ListLineColour(entry, listColour, colours));
  return row;
}

DrawnRow ConsoleRow(std::string_view line, const Tflight& entry, const ColorTriple& listColour,
                    const ColourTables& colours) {
  DrawnRow row;
  row.italic = ItalicFor(entry);
  const ColorTriple colour = ListLineColour(entry, listColour, colours);
  const ColorTriple& inactive = colours.displaycolors[kColorInactive];
  // Unlike in NoPositionRow, these columns count straight from behind the sort key, hidden ones
  // included.
  const std::string_view t = Columns(line, kSortKeyWidth + 1);
  std::string first(Columns(t, 1, 12));
  first += Columns(t, 18, 22);
  AddPiece(row, first, 2, colour);
  AddPiece(row, Columns(t, 23, 25), 120, entry.bds40valid ? colour : inactive);
  AddPiece(row, Columns(t, 26, 66), 142, colour);
  // Column 67 is in no piece and is not drawn.
  const std::string_view speed = Columns(t, 68);
  AddPiece(row, speed, 434, MarkedSpeed(speed) && !entry.bds60valid ? inactive : colour);
  row.frames.push_back({entry.nopos ? RowFrame::dotted : RowFrame::solid, 83, 145, colour});
  AddIdentFrame(row, entry, 56, colour);
  return row;
}

}  // namespace torvask
