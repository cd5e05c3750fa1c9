/*
 * Builds the fixed-column text lines of the stack list and tests whether a point lies in a stack
 * box. FormatStackLine first writes an 8-character sort key chosen by StackSort, then pads or cuts
 * the fields to their column widths, so a long value cannot push later columns out of place. The
 * box functions compare a box's name with its default name to see whether it is in use.
 */
#include "radar/frame/stack_lines.h"

#include <string_view>

#include "platform/text_helpers.h"

namespace torvask {

namespace radar_frame {

namespace {

// The cast keeps Windows-1252 bytes from 0x80 up from turning negative where char is signed and so
// counting as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The text cut or filled with blanks to exactly `width` characters.
void AppendPadRight(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t n = text.size() < width ? text.size() : width;
  out.append(text.data(), n).append(width - n, ' ');
}

// Blanks in front, or the first `width` characters of a longer text.
void AppendPadLeft(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() >= width) {
    out.append(text.substr(0, width));
    return;
  }
  out.append(width - text.size(), ' ').append(text);
}

void AppendSortKey(std::string& out, const Tflight& f, std::string_view label, StackSort sort) {
  constexpr std::size_t kKey = 8;
  switch (sort) {
    case StackSort::Id: return AppendPadRight(out, label.substr(0, kKey), kKey);
    case StackSort::Altitude:
      if (f.altlabel.size() != 4) break;
      // On the ground after everything airborne; the highest level first.
      if (f.altlabel[0] == 'G') return AppendPadRight(out, "999", kKey);
      // Subtracting from 999 makes higher levels sort first as text: F350 gives "649", F050 gives
      // "949". The left padding keeps small results aligned.
      AppendPadLeft(out, std::to_string(999 - StrToIntOr1(SafeCopy(f.altlabel, 2, 3))), 3);
      out.append(kKey - 3, ' ');
      return;
    case StackSort::Registration:
      if (f.registration.size() <= 1) break;
      return AppendPadRight(out, std::string_view(f.registration).substr(0, kKey), kKey);
    case StackSort::Squawk:
      if (f.squawk.size() <= 1) break;
      return AppendPadRight(out, f.squawk, kKey);
  }
  // Cases that break out have no usable value; their blank key keeps the columns in place and
  // sorts before digits and letters.
  out.append(kKey, ' ');
}

}  // namespace

StackBoxes DefaultStackBoxes() {
  StackBoxes boxes;
  for (int k = 1; k <= 4; ++k) boxes[std::size_t(k - 1)].name = DefaultStackBoxName(k);
  return boxes;
}

std::string DefaultStackBoxName(int box) { return "Stack" + std::to_string(box); }

bool isstacklist(const StackBoxes& boxes, int box, float lat, float lon) {
  if (box < 1 || box > 4) return false;
  const StackBox& b = boxes[std::size_t(box - 1)];
  if (b.name == DefaultStackBoxName(box)) return false;
  // Written as a negated test so that NaN is refused too. It also keeps a latitude of -9999 from
  // matching a renamed box whose bounds are still -9999.
  if (!(lat >= -1000)) return false;
  return lat <= b.north && lat >= b.south && lon <= b.east && lon >= b.west;
}

bool NoStackBoxInUse(const StackBoxes& boxes) {
  for (int k = 1; k <= 4; ++k)
    if (boxes[std::size_t(k - 1)].name != DefaultStackBoxName(k)) return false;
  return true;
}

StackSort StackSortOf(bool sortid, bool sortalt, bool sortreg) {
  if (sortid) return StackSort::Id;
  if (sortalt) return StackSort::Altitude;
  if (sortreg) return StackSort::Registration;
  return StackSort::Squawk;
}

void FormatStackLine(const Tflight& f, int index, StackSort sort, std::string& out) {
  const std::string_view label = Trimmed(f.label);
  const std::string number = std::to_string(index);
  out.clear();
  AppendSortKey(out, f, label, sort);
  AppendPadRight(out, label, 12);
  out += f.active == 1 ? '*' : '?';
  // An index above 9999 is cut here to its first four digits; the full number follows the "@" at
  // the end.
  AppendPadLeft(out, number, 4);
  AppendPadRight(out, f.altlabel, 5);
  if (f.altlabel.size() > 3 && f.bds40seen) {
    // F350 with a selected altitude of "350" shows "=" instead of repeating the digits.
    if (SafeCopy(f.altlabel, 2, 3) == f.selalt)
      out += "=   ";
    else
      AppendPadRight(out, f.selalt, 4);
  } else {
    out.append(4, ' ');
  }
  AppendPadRight(out, f.vrate, 4);
  AppendPadRight(out, f.registration, 8);
  AppendPadRight(out, f.actype, 6);
  AppendPadRight(out, f.squawk, 5);
  AppendPadRight(out, f.gspeed, 4);
  const std::string_view track = Trimmed(f.track);
  if (track.empty()) {
    out.append(5, ' ');
  } else {
    // The degree sign is one Windows-1252 byte, so the columns hold.
    const std::size_t start = out.size();
    // A track of "090" becomes four bytes with the degree sign and gets one blank; anything past
    // five is cut so that "@" stays in column 72.
    out.append(track).append("\xB0");
    if (out.size() - start > 5) out.resize(start + 5);
    out.append(start + 5 - out.size(), ' ');
  }
  out.append("     @").append(number);
}

std::string FormatStackLine(const Tflight& f, int index, StackSort sort) {
  std::string out;
  FormatStackLine(f, index, sort, out);
  return out;
}

}  // namespace radar_frame

}  // namespace torvask
