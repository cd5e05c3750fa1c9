#pragma once
// Building Mode-S frames for the receiver tests: hex texts, bit fields in the
// formats' numbering, and parity fields that carry an address.
#include <array>
#include <cstdint>
#include <string>

#include "receiver/decoder/modes_crc.h"

namespace pellwin {

using Frame = std::array<std::uint8_t, 14>;

// Up to 28 hex digits into a frame; missing bytes stay 0.
inline Frame Hex(const std::string& hex) {
  Frame f{};
  for (std::size_t i = 0; i < 14 && 2 * i + 2 <= hex.size(); ++i) {
    f[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  }
  return f;
}

// Writes value into bits first..last (numbered from 1 at the top of byte 0).
inline void SetBits(Frame& f, int first, int last, std::uint32_t value) {
  for (int bit = last; bit >= first; --bit) {
    const int k = bit - 1;
    const auto mask = static_cast<std::uint8_t>(0x80 >> (k & 7));
    if (value & 1) {
      f[static_cast<std::size_t>(k >> 3)] |= mask;
    } else {
      f[static_cast<std::size_t>(k >> 3)] &= static_cast<std::uint8_t>(~mask);
    }
    value >>= 1;
  }
}

// Bits of the 56-bit ME / MB field (frame bits 33-88).
inline void SetMe(Frame& f, int first, int last, std::uint32_t value) { SetBits(f, first + 32, last + 32, value); }

// Long frame: parity field := parity XOR address (address 0 for a squitter).
inline Frame SealLong(Frame f, std::uint32_t address = 0) {
  const std::uint32_t p = ModeSParity(f.data()) ^ address;
  f[11] = static_cast<std::uint8_t>(p >> 16);
  f[12] = static_cast<std::uint8_t>(p >> 8);
  f[13] = static_cast<std::uint8_t>(p);
  return f;
}

// Short frame: bytes 4-6 := parity XOR address; bytes 7-13 cleared.
inline Frame SealShort(Frame f, std::uint32_t address) {
  for (int i = 7; i < 14; ++i) f[static_cast<std::size_t>(i)] = 0;
  const std::uint32_t p = ModeSParityShort(f.data()) ^ address;
  f[4] = static_cast<std::uint8_t>(p >> 16);
  f[5] = static_cast<std::uint8_t>(p >> 8);
  f[6] = static_cast<std::uint8_t>(p);
  return f;
}

// A DF17 squitter of an address with an ME field set by the caller afterwards.
inline Frame Squitter(std::uint32_t address, int df = 17, int ca = 5) {
  Frame f{};
  SetBits(f, 1, 5, static_cast<std::uint32_t>(df));
  SetBits(f, 6, 8, static_cast<std::uint32_t>(ca));
  SetBits(f, 9, 32, address);
  return f;
}

}  // namespace pellwin
