#include "receiver/table/list_lines.h"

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
  if (!stamp.timeDisplay) return std::string(1, letter) + "*";
  return std::string(1, letter) + ":" + stamp.timeOfDay + " [" + GapText(stamp.gap) + "] *";
}

std::string LevelText(int level) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "; [%3d]", level);
  return buf;
}

}  // namespace

std::string ModeSListLine(Tuner tuner, const std::uint8_t* frame, int dataBytes, std::uint32_t syndrome,
                          int level, const ListStamp& stamp) {
  std::string hex;
  hex.reserve(3 * (dataBytes + 3));
  for (int i = 0; i < dataBytes; ++i) AppendHexByte(hex, frame[i]);
  AppendHexByte(hex, syndrome >> 16);
  AppendHexByte(hex, syndrome >> 8);
  AppendHexByte(hex, syndrome);
  hex.pop_back();
  return Prefix(tuner, stamp) + hex + LevelText(level);
}

std::string ModeACListLine(Tuner tuner, const std::string& code, int level, int flightLevel,
                           const ListStamp& stamp) {
  std::string line = Prefix(tuner, stamp) + code + LevelText(level);
  if (flightLevel >= 0) {
    char fl[16];
    std::snprintf(fl, sizeof fl, " (F%03d) ", flightLevel);
    line += fl;
  } else {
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
