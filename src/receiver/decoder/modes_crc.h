#pragma once
// Mode S parity: the 24-bit cyclic code with generator 0x1FFF409 over the
// data bits of a frame (88 of a long frame, 32 of a short one). The result is
// the 24-bit parity, most significant byte first when split into 3 bytes.
#include <cstdint>

namespace pellwin {

// Parity of any number of leading bytes.
std::uint32_t ModeSCrc(const std::uint8_t* data, int byteCount);

// Parity of bytes 0-10 of a 112-bit frame.
inline std::uint32_t ModeSParity(const std::uint8_t* frame) { return ModeSCrc(frame, 11); }
// Parity of bytes 0-3 of a 56-bit frame.
inline std::uint32_t ModeSParityShort(const std::uint8_t* frame) { return ModeSCrc(frame, 4); }

// The 24 bits of three bytes, first byte most significant.
inline std::uint32_t Bytes24(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
}

}  // namespace pellwin
