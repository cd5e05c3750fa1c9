#pragma once
// Counts of pulse spacings: for every spacing a of a range, the number of
// positions b where a pulse starts (starts[b] set) and another one ends a
// samples later (ends[b + a] set).
//
// Short ranges are counted pair by pair; long ones as a correlation of the
// two maps, in blocks through a Fourier transform of 2^17 points, so a whole
// page and 38,000 spacings take well under a second and a few megabytes.
#include <cstdint>
#include <vector>

namespace pellwin {

// counts[a - minLag] for minLag <= a <= maxLag over positions 0 <= b < n and
// b + a < n. Both maps hold 0 or 1.
std::vector<std::int64_t> CountSpacings(const std::uint8_t* starts, const std::uint8_t* ends, int n,
                                        int minLag, int maxLag);

}  // namespace pellwin
