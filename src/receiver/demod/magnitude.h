#pragma once
// The magnitude page of one capture buffer: m[k] = |I-128| + |Q-128| of I/Q
// pair k (0..256): eight pairs per SSE2 step, otherwise through a table of
// all 65,536 byte pairs.
//
// A page holds one zero sample after its last value, so a search that looks
// one sample past the end (the Mode A/C framing test at the last position)
// reads a silent sample instead of foreign memory.
#include <cstdint>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "receiver/demod/frame_time.h"

namespace pellwin {

class MagnitudePage {
 public:
  explicit MagnitudePage(int samples = kPageSamples);
  MagnitudePage(const MagnitudePage&) = delete;
  MagnitudePage& operator=(const MagnitudePage&) = delete;

  int size() const { return size_; }
  std::uint16_t* data() { return values_.get(); }
  const std::uint16_t* data() const { return values_.get(); }
  std::uint16_t& operator[](int k) { return values_[static_cast<std::size_t>(k)]; }
  std::uint16_t operator[](int k) const { return values_[static_cast<std::size_t>(k)]; }

 private:
  int size_;
  std::unique_ptr<std::uint16_t[]> values_;  // size_ + 1 values, the last one stays 0
};

// Magnitude of one I/Q pair of unsigned bytes (128 = zero).
inline constexpr std::uint16_t PairMagnitude(std::uint8_t i, std::uint8_t q) {
  return static_cast<std::uint16_t>((i < 128 ? 128 - i : i - 128) + (q < 128 ? 128 - q : q - 128));
}

// Fills page[0..pairs-1] from pairs I/Q pairs (2 * pairs bytes, I first).
void ComputeMagnitudes(const std::uint8_t* iq, int pairs, std::uint16_t* page);

#if defined(__SSE2__)
// The magnitudes of the eight pairs at iq[0..15], one per 16-bit lane: |x - 128|
// is the saturated difference taken both ways, then the I and Q bytes of each
// pair are added in its lane.
inline __m128i EightPairMagnitudes(const std::uint8_t* iq) {
  const __m128i midpoint = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iq));
  const __m128i distance = _mm_or_si128(_mm_subs_epu8(bytes, midpoint), _mm_subs_epu8(midpoint, bytes));
  return _mm_add_epi16(_mm_and_si128(distance, _mm_set1_epi16(0x00FF)), _mm_srli_epi16(distance, 8));
}
#endif

}  // namespace pellwin
