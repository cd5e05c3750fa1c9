/*
 * Builds list text by appending to one string: the tuner prefix, then the frame bytes or reply
 * code, then the bracketed level. Mode A/C lines end in an altitude field, and a repeat yields
 * only the text to add to an existing line.
 */
#include "receiver/table/list_lines.h"

#include <charconv>
#include <cstdio>

namespace pellwin {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& s, unsigned value) {
  s += kHexDigits[(value >> 4) & 15];
  s += kHexDigits[value & 15];
  s += ' ';
}

std::string Prefix(Tuner tuner, const ListStamp& stamp) {
  const char letter = tuner == Tuner::A ? 'A' : 'B';
  // The letter is made a string first, because adding a char to a literal would move the pointer
  // instead of joining text.
  if (!stamp.timeDisplay) return std::string(1, letter) + "*";
  return std::string(1, letter) + ":" + stamp.timeOfDay + " [" + GapText(stamp.gap) + "] *";
}

// "; [" + the level right-aligned in 3 characters + "]".
void AppendLevel(std::string& s, int level) {
  char digits[16];
  // to_chars writes no terminator, so the length comes from the end pointer; level 45 becomes "; [
  // 45]".
  const auto end = std::to_chars(digits, digits + sizeof digits, level).ptr;
  const std::size_t length = static_cast<std::size_t>(end - digits);
  s += "; [";
  if (length < 3) s.append(3 - length, ' ');
  s.append(digits, length);
  s += ']';
}

}  // namespace

// Built in one string: while "List" is down, every accepted frame makes a line.
std::string ModeSListLine(Tuner tuner, const std::uint8_t* frame, int dataBytes, std::uint32_t syndrome,
                          int level, const ListStamp& stamp) {
  std::string line = Prefix(tuner, stamp);
  line.reserve(line.size() + 3 * static_cast<std::size_t>(dataBytes + 3) + 16);
  for (int i = 0; i < dataBytes; ++i) AppendHexByte(line, frame[i]);
  // The syndrome stands where the frame's parity bytes were. AppendHexByte keeps the low 8 bits,
  // so 0xABCDEF prints as AB CD EF.
  AppendHexByte(line, syndrome >> 16);
  AppendHexByte(line, syndrome >> 8);
  AppendHexByte(line, syndrome);
  // Drops the space after the last byte, so the level follows directly.
  line.pop_back();
  AppendLevel(line, level);
  return line;
}

std::string ModeACListLine(Tuner tuner, const std::string& code, int level, int flightLevel,
                           const ListStamp& stamp) {
  std::string line = Prefix(tuner, stamp) + code;
  AppendLevel(line, level);
  if (flightLevel >= 0) {
    char fl[16];
    std::snprintf(fl, sizeof fl, " (F%03d) ", flightLevel);
    line += fl;
  } else {
    // Eight spaces match the width of " (F350) ".
    line += "        ";
  }
  return line;
}

std::string ModeACRepeatText(const ListStamp& stamp) {
  if (!stamp.timeDisplay) return ".";
  std::string text(1, ' ');
  text += GapDotText(stamp.gap);
  return text;
}

}  // namespace pellwin
