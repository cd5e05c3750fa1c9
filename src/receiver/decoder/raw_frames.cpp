/*
 * Packs received payload bytes into the two output formats, binary Beast and text AVR, and offers
 * the hex and Mode A/C helpers around them. Both builders fill a RawFrame front to back and set
 * its size last, which is what span() hands on.
 */
#include "receiver/decoder/raw_frames.h"

namespace pellwin {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

std::string BytesToHex(const std::uint8_t* bytes, int count) {
  std::string hex(static_cast<std::size_t>(2 * count), '0');
  for (int i = 0; i < count; ++i) {
    hex[static_cast<std::size_t>(2 * i)] = kHexDigits[bytes[i] >> 4];
    hex[static_cast<std::size_t>(2 * i + 1)] = kHexDigits[bytes[i] & 15];
  }
  return hex;
}

// Doubling lets a reader tell a marker value in the data from the start of a frame: 1A 05 becomes
// 1A 1A 05 and the result is 3.
int EscapeFrameBytes(const std::uint8_t* bytes, int count, std::uint8_t* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    out[n++] = bytes[i];
    if (bytes[i] == kBeastMarker) out[n++] = kBeastMarker;
  }
  return n;
}

std::array<std::uint8_t, 6> BeastTimestamp() { return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}; }

RawFrame BeastFrame(char type, int level, const std::uint8_t* payload, int count) {
  RawFrame f;
  f.bytes[0] = kBeastMarker;
  f.bytes[1] = static_cast<std::uint8_t>(type);
  const auto stamp = BeastTimestamp();
  for (int i = 0; i < 6; ++i) f.bytes[static_cast<std::size_t>(2 + i)] = stamp[static_cast<std::size_t>(i)];
  f.bytes[8] = static_cast<std::uint8_t>(level);
  // The payload starts after nine header bytes. Even 14 bytes that all need doubling end at 9 + 28
  // = 37, inside the 48-byte buffer; a longer payload needs that sum checked again.
  f.size = 9 + EscapeFrameBytes(payload, count, f.bytes.data() + 9);
  return f;
}

RawFrame AvrFrame(const std::uint8_t* payload, int count) {
  RawFrame f;
  int n = 0;
  f.bytes[static_cast<std::size_t>(n++)] = '*';
  for (int i = 0; i < count; ++i) {
    f.bytes[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(kHexDigits[payload[i] >> 4]);
    f.bytes[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(kHexDigits[payload[i] & 15]);
  }
  f.bytes[static_cast<std::size_t>(n++)] = ';';
  f.bytes[static_cast<std::size_t>(n++)] = '\r';
  f.bytes[static_cast<std::size_t>(n++)] = '\n';
  f.size = n;
  return f;
}

// One digit per half byte, so code 7700 becomes 0x77 0x00.
std::array<std::uint8_t, 2> ModeACPayload(int a, int b, int c, int d) {
  return {static_cast<std::uint8_t>(a * 16 + b), static_cast<std::uint8_t>(c * 16 + d)};
}

}  // namespace pellwin
