#include "receiver/demod/noise.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellwin {

int EstimateNoise(std::uint16_t* page, int n) {
  NoiseEstimator estimator;
  estimator.Add(page, n);
  return estimator.Result();
}

void NoiseEstimator::Add(std::uint16_t* values, int n) {
  count_ += static_cast<std::uint32_t>(n);
  int k = 0;
#if defined(__SSE2__)
  // Values are 0..256, so the signed 16-bit compares and minimum are exact.
  // The lane sums are widened every 4096 values: 4096 / 8 lanes * 14 < 32768.
  constexpr int kLaneStep = 4096;
  const __m128i quietBelow = _mm_set1_epi16(kQuietBelow);
  const __m128i byteMax = _mm_set1_epi16(255);
  const __m128i ones = _mm_set1_epi16(1);
  while (k + 8 <= n) {
    const int stepEnd = std::min(n, k + kLaneStep);
    __m128i laneSums = _mm_setzero_si128();
    __m128i laneQuiet = _mm_setzero_si128();
    for (; k + 8 <= stepEnd; k += 8) {
      __m128i* at = reinterpret_cast<__m128i*>(values + k);
      const __m128i v = _mm_loadu_si128(at);
      const __m128i quiet = _mm_cmplt_epi16(v, quietBelow);  // all ones where quiet
      laneSums = _mm_add_epi16(laneSums, _mm_and_si128(v, quiet));
      laneQuiet = _mm_sub_epi16(laneQuiet, quiet);
      _mm_storeu_si128(at, _mm_min_epi16(v, byteMax));
    }
    alignas(16) std::uint32_t widened[2][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(widened[0]), _mm_madd_epi16(laneSums, ones));
    _mm_store_si128(reinterpret_cast<__m128i*>(widened[1]), _mm_madd_epi16(laneQuiet, ones));
    for (int lane = 0; lane < 4; ++lane) {
      quietSum_ += widened[0][lane];
      quiet_ += widened[1][lane];
    }
  }
#endif
  // The rest, and every value where SSE2 is missing; branch-free so the
  // compiler can vectorise it there.
  for (; k < n; ++k) {
    const std::uint16_t v = values[k];
    const bool quiet = v < kQuietBelow;
    quietSum_ += quiet ? v : 0u;
    quiet_ += quiet ? 1u : 0u;
    values[k] = std::min<std::uint16_t>(v, 255);
  }
}

int NoiseEstimator::Result() const {
  std::uint32_t loud = count_ - quiet_;
  if (loud == count_) loud /= 2;
  const std::uint64_t quietCount = std::uint64_t{count_} - loud;
  if (quietCount == 0) return 0;  // only for an empty page
  // Round(2 * sum / quietCount), halves to even, in integers.
  const std::uint64_t twice = 2 * std::uint64_t{quietSum_};
  std::uint64_t q = twice / quietCount;
  const std::uint64_t r = twice % quietCount;
  if (2 * r > quietCount || (2 * r == quietCount && (q & 1) != 0)) ++q;
  return static_cast<int>(q);
}

}  // namespace pellwin
