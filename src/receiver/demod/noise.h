#pragma once
// Noise estimate of a magnitude page, and the per-tuner noise statistics that
// the 2000 ms statistics timer averages into its threshold read-out.
#include <cstdint>

namespace pellwin {

inline constexpr int kQuietBelow = 15;  // magnitudes below this count as noise

// Over page[0..n-1]: values below 15 are summed, values of 15 or more counted
// as loud, and every value above 255 is then set to 255 (the searches work on
// 0..255). When every value was loud the loud count is halved. Returns
// 2 * sum / (n - loud) rounded to the nearest integer, halves to even.
int EstimateNoise(std::uint16_t* page, int n);

// The same estimate made piece by piece, so a page can be clipped and summed
// while each piece is still in the cache: Add the pieces in any sizes, then
// Result gives what EstimateNoise gives for them as one page.
class NoiseEstimator {
 public:
  // Sums values[0..n-1] and clips them to 255.
  void Add(std::uint16_t* values, int n);
  // ComputeMagnitudes of the pairs into page[0..pairs-1], then Add, in one
  // pass: the page is written once, already clipped.
  void AddMagnitudesOf(const std::uint8_t* iq, int pairs, std::uint16_t* page);
  int Result() const;

 private:
  // 32-bit: at most 14 per quiet value, no overflow for any page size in use.
  std::uint32_t quietSum_ = 0;
  std::uint32_t quiet_ = 0;
  std::uint32_t count_ = 0;
};

// Added to by the decoder runs of one tuner (the noise of each run, in
// Mode A/C also its threshold); read and reset by the statistics timer.
// 32-bit, so a tick's worth of runs cannot overflow the total.
struct NoiseStatistics {
  std::uint32_t total = 0;
  std::uint32_t count = 0;
  void Add(int value) {
    total += static_cast<std::uint32_t>(value);
    count += 1;
  }
  void Reset() { total = count = 0; }
};

}  // namespace pellwin
