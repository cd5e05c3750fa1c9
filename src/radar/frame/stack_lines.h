#pragma once
// The stack boxes of a radar window (latitude/longitude rectangles that
// limit which aircraft its stack list takes) and the stack list line of one
// aircraft. The stack window hides the sort key, reads the index from
// columns 22-25 and after "@", so the columns are fixed:
//
//   1-8 sort key, 9-20 label, 21 "*" active / "?" not, 22-25 index,
//   26-30 altitude label, 31-34 selected altitude, 35-38 vertical rate,
//   39-46 registration, 47-52 type, 53-57 squawk, 58-61 ground speed,
//   62-66 track with degree sign, 67-72 five blanks and "@", then the index.
#include <array>
#include <string>

#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_frame {

// A box whose name is still its default ("Stack1" for box 1) is not in use.
struct StackBox {
  std::string name;
  float north = -9999.0f, south = -9999.0f, east = -9999.0f, west = -9999.0f;
};
using StackBoxes = std::array<StackBox, 4>;

// Four boxes with their default names and unset bounds.
StackBoxes DefaultStackBoxes();
std::string DefaultStackBoxName(int box);  // box 1..4

// Box k (1..4) is in use and holds the point; bounds are inclusive and
// there is no wrap at 180 degrees.
bool isstacklist(const StackBoxes& boxes, int box, float lat, float lon);
inline bool isstacklist1(const StackBoxes& b, float lat, float lon) { return isstacklist(b, 1, lat, lon); }
inline bool isstacklist2(const StackBoxes& b, float lat, float lon) { return isstacklist(b, 2, lat, lon); }
inline bool isstacklist3(const StackBoxes& b, float lat, float lon) { return isstacklist(b, 3, lat, lon); }
inline bool isstacklist4(const StackBoxes& b, float lat, float lon) { return isstacklist(b, 4, lat, lon); }
// No box is in use: the list then takes every aircraft it may.
bool NoStackBoxInUse(const StackBoxes& boxes);

// The order of a stack list, by the sort buttons of its stack window.
enum class StackSort { Id, Altitude, Registration, Squawk };
// The first button down of ID, altitude, registration; else the squawk.
StackSort StackSortOf(bool sortid, bool sortalt, bool sortreg);

// The line of entry `index` into `out`.
void FormatStackLine(const Tflight& f, int index, StackSort sort, std::string& out);
std::string FormatStackLine(const Tflight& f, int index, StackSort sort);

}  // namespace radar_frame

}  // namespace torvask
