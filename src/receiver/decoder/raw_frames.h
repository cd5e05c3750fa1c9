#pragma once
// Raw frames as they leave the receiver: the Beast binary frame (0x1A, type,
// six time-stamp bytes, level, payload with every 0x1A doubled) or, with the
// "avr" switch, the AVR text frame "*<hex>;" CR LF. Built into a fixed buffer,
// so sending a frame allocates nothing.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace pellwin {

inline constexpr std::uint8_t kBeastMarker = 0x1A;
inline constexpr char kTypeModeAC = '1';
inline constexpr char kTypeShort = '2';  // 56-bit Mode-S
inline constexpr char kTypeLong = '3';   // 112-bit Mode-S

struct RawFrame {
  std::array<std::uint8_t, 48> bytes{};
  int size = 0;
  std::span<const std::uint8_t> span() const { return {bytes.data(), static_cast<std::size_t>(size)}; }
};

// Two upper-case hex digits per byte, no separator.
std::string BytesToHex(const std::uint8_t* bytes, int count);
// Copies count bytes to out with every 0x1A written twice; returns the bytes
// written (out must have room for 2 * count).
int EscapeFrameBytes(const std::uint8_t* bytes, int count, std::uint8_t* out);
// The time stamp of a Beast frame: always six bytes 0xFF.
std::array<std::uint8_t, 6> BeastTimestamp();

// payload: 7 or 14 frame bytes, or the 2 bytes of a Mode A/C code.
RawFrame BeastFrame(char type, int level, const std::uint8_t* payload, int count);
RawFrame AvrFrame(const std::uint8_t* payload, int count);
// The two payload bytes of a Mode A/C reply: A*16+B and C*16+D.
std::array<std::uint8_t, 2> ModeACPayload(int a, int b, int c, int d);

}  // namespace pellwin
