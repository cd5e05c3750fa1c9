#include "receiver/demod/noise.h"

#include <algorithm>

namespace pellwin {

int EstimateNoise(std::uint16_t* page, int n) {
  std::uint32_t sum = 0;  // at most 14 per value: no overflow for any page size in use
  std::uint32_t loud = 0;
  // Branch-free so the compiler can vectorise the pass.
  for (int k = 0; k < n; ++k) {
    const std::uint16_t v = page[k];
    const bool quiet = v < kQuietBelow;
    sum += quiet ? v : 0u;
    loud += quiet ? 0u : 1u;
    page[k] = std::min<std::uint16_t>(v, 255);
  }
  if (loud == static_cast<std::uint32_t>(n)) loud /= 2;
  const std::uint64_t quietCount = static_cast<std::uint64_t>(n) - loud;
  if (quietCount == 0) return 0;  // only for an empty page
  // Round(2 * sum / quietCount), halves to even, in integers.
  const std::uint64_t twice = 2 * std::uint64_t{sum};
  std::uint64_t q = twice / quietCount;
  const std::uint64_t r = twice % quietCount;
  if (2 * r > quietCount || (2 * r == quietCount && (q & 1) != 0)) ++q;
  return static_cast<int>(q);
}

}  // namespace pellwin
