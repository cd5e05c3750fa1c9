#pragma once
// Bit fields of Mode-S frames, read with the formats' own numbering: bit 1 is
// the top bit of byte 0. The 56-bit message field (ME of an extended squitter,
// MB of a Comm-B reply) begins at frame bit 33 and numbers its own bits from 1.
#include <cstdint>

namespace pellwin {

// Bits first..last (inclusive, at most 32 of them) of a frame.
inline std::uint32_t FrameBits(const std::uint8_t* frame, int first, int last) {
  std::uint32_t value = 0;
  for (int bit = first - 1; bit < last; ++bit) {
    value = (value << 1) | ((frame[bit >> 3] >> (7 - (bit & 7))) & 1u);
  }
  return value;
}

inline bool FrameBit(const std::uint8_t* frame, int bit) { return FrameBits(frame, bit, bit) != 0; }

// Bits of the ME / MB field, numbered from 1 within the field.
inline std::uint32_t MeBits(const std::uint8_t* frame, int first, int last) {
  return FrameBits(frame, first + 32, last + 32);
}

inline bool MeBit(const std::uint8_t* frame, int bit) { return MeBits(frame, bit, bit) != 0; }

}  // namespace pellwin
