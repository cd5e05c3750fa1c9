#include "receiver/decoder/modes_crc.h"

#include <array>

namespace pellwin {

namespace {

constexpr std::uint32_t kGenerator = 0xFFF409;  // 0x1FFF409 without its top bit

// Parity of each byte value followed by 16 zero bits: one table step per byte.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i << 16;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 0x800000) ? ((c << 1) ^ kGenerator) : (c << 1);
    }
    table[i] = c & 0xFFFFFF;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t ModeSCrc(const std::uint8_t* data, int byteCount) {
  std::uint32_t crc = 0;
  for (int i = 0; i < byteCount; ++i) {
    crc = ((crc << 8) ^ kTable[((crc >> 16) ^ data[i]) & 0xFF]) & 0xFFFFFF;
  }
  return crc;
}

}  // namespace pellwin
