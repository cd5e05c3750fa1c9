#include "receiver/demod/noise.h"

#include <algorithm>

#include "receiver/demod/magnitude.h"

namespace pellwin {

namespace {

// Sums and clips the n values that eight(k) (the eight values from k on, in
// SSE2 lanes; used only where SSE2 is there) and one(k) give, storing the
// clipped ones at out[k].
template <class Eight, class One>
void SumAndClip(int n, std::uint16_t* out, Eight eight, One one, std::uint32_t& quietSum, std::uint32_t& quiet) {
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
      const __m128i v = eight(k);
      const __m128i isQuiet = _mm_cmplt_epi16(v, quietBelow);  // all ones where quiet
      laneSums = _mm_add_epi16(laneSums, _mm_and_si128(v, isQuiet));
      laneQuiet = _mm_sub_epi16(laneQuiet, isQuiet);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_min_epi16(v, byteMax));
    }
    alignas(16) std::uint32_t widened[2][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(widened[0]), _mm_madd_epi16(laneSums, ones));
    _mm_store_si128(reinterpret_cast<__m128i*>(widened[1]), _mm_madd_epi16(laneQuiet, ones));
    for (int lane = 0; lane < 4; ++lane) {
      quietSum += widened[0][lane];
      quiet += widened[1][lane];
    }
  }
#else
  (void)eight;
#endif
  // The rest, and every value where SSE2 is missing; branch-free so the
  // compiler can vectorise it there.
  for (; k < n; ++k) {
    const std::uint16_t v = one(k);
    const bool isQuiet = v < kQuietBelow;
    quietSum += isQuiet ? v : 0u;
    quiet += isQuiet ? 1u : 0u;
    out[k] = std::min<std::uint16_t>(v, 255);
  }
}

}  // namespace

int EstimateNoise(std::uint16_t* page, int n) {
  NoiseEstimator estimator;
  estimator.Add(page, n);
  return estimator.Result();
}

void NoiseEstimator::Add(std::uint16_t* values, int n) {
  count_ += static_cast<std::uint32_t>(n);
  const auto one = [values](int k) { return values[k]; };
#if defined(__SSE2__)
  const auto eight = [values](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k)); };
#else
  const auto eight = one;
#endif
  SumAndClip(n, values, eight, one, quietSum_, quiet_);
}

void NoiseEstimator::AddMagnitudesOf(const std::uint8_t* iq, int pairs, std::uint16_t* page) {
  count_ += static_cast<std::uint32_t>(pairs);
  const auto one = [iq](int k) {
    const std::uint8_t* pair = iq + 2 * static_cast<std::size_t>(k);
    return PairMagnitude(pair[0], pair[1]);
  };
#if defined(__SSE2__)
  const auto eight = [iq](int k) { return EightPairMagnitudes(iq + 2 * static_cast<std::size_t>(k)); };
#else
  const auto eight = one;
#endif
  SumAndClip(pairs, page, eight, one, quietSum_, quiet_);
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
