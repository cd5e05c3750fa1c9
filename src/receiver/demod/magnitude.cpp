#include "receiver/demod/magnitude.h"

#include <array>

namespace pellwin {

namespace {

// Indexed by the two bytes of a pair read as one little-endian 16-bit word
// (I in the low byte); 128 KB, so it stays in the second-level cache.
struct MagnitudeTable {
  std::array<std::uint16_t, 65536> values{};
  MagnitudeTable() {
    for (int word = 0; word < 65536; ++word) {
      values[static_cast<std::size_t>(word)] =
          PairMagnitude(static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8));
    }
  }
};

const MagnitudeTable& Table() {
  static const MagnitudeTable table;
  return table;
}

}  // namespace

MagnitudePage::MagnitudePage(int samples)
    : size_(samples), values_(std::make_unique<std::uint16_t[]>(static_cast<std::size_t>(samples) + 1)) {}

void ComputeMagnitudes(const std::uint8_t* iq, int pairs, std::uint16_t* page) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= pairs; k += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(page + k), EightPairMagnitudes(iq + 2 * static_cast<std::size_t>(k)));
  }
#endif
  // The rest, and every pair where SSE2 is missing.
  const std::uint16_t* table = Table().values.data();
  for (; k < pairs; ++k) {
    const std::uint8_t* pair = iq + 2 * static_cast<std::size_t>(k);
    page[k] = table[pair[0] | (pair[1] << 8)];
  }
}

}  // namespace pellwin
