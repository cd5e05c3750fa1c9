// The Mode-S and Mode A/C searches over any I/Q: the magnitudes and the
// noise clip, then both searches. The fast preamble search must find exactly
// the positions the step-by-step test finds; the one-pass magnitudes with
// noise must give the two steps' page and estimate, and the search advanced
// in stretches the whole search's frames.
//
// The first byte picks the Mode A/C framing (bit 0: relative); the rest is
// I/Q pairs. The page is allocated to the size the searches may read, so
// any read beyond it is caught.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "receiver/demod/magnitude.h"
#include "receiver/demod/modeac_demod.h"
#include "receiver/demod/modes_demod.h"
#include "receiver/demod/noise.h"

using namespace pellwin;

namespace {

struct CountingModeS : ModeSHandler {
  void ModeSFrame(const std::uint8_t*, int sampleIndex, int level) override {
    if (level < 0 || level > 255 || level == 26) std::abort();
    ++frames;
    sampleIndexes.push_back(sampleIndex);
  }
  int frames = 0;
  std::vector<int> sampleIndexes;
};

struct CountingModeAC : ModeACHandler {
  void ModeACReply(int, int a, int b, int c, int d, int level, int) override {
    for (int digit : {a, b, c, d})
      if (digit < 0 || digit > 7) std::abort();
    if (level < 0 || level > 255 || level == 26) std::abort();
    ++replies;
  }
  int replies = 0;
};

// The step-by-step answer of NextPreamble.
int FirstPreamble(const std::uint16_t* page, int from, int end) {
  for (int i = from; i < end; ++i)
    if (CheckPreamble(page, i)) return i;
  return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool relative = data[0] & 1;
  const int n = static_cast<int>((size - 1) / 2);
  // n magnitudes and the one zero after them that the Mode A/C search may read.
  std::vector<std::uint16_t> page(static_cast<std::size_t>(n) + 1, 0);
  ComputeMagnitudes(data + 1, n, page.data());
  const int noise = EstimateNoise(page.data(), n);
  {
    std::vector<std::uint16_t> onePass(page.size(), 0);
    NoiseEstimator estimator;
    estimator.AddMagnitudesOf(data + 1, n, onePass.data());
    if (estimator.Result() != noise || onePass != page) std::abort();
  }

  if (n >= 240) {
    const int end = n - kModeSSearchMargin;
    for (int from = 0; from < end;) {
      const int fast = NextPreamble(page.data(), from, end);
      if (fast != FirstPreamble(page.data(), from, end)) std::abort();
      from = fast + 1;
    }
    CountingModeS modeS;
    SearchModeS(page.data(), n, modeS);
    CountingModeS stepped;
    ModeSSearch search(page.data(), n, stepped);
    for (int ready = 0; ready < n;) {
      ready = std::min(n, ready + 1 + data[static_cast<std::size_t>(ready) % size] * 16);
      search.Advance(ready);
    }
    if (stepped.sampleIndexes != modeS.sampleIndexes) std::abort();
  }
  if (n > kModeACSearchMargin) {
    static ModeACTables tables;
    CountingModeAC modeAC;
    ModeACOptions options;
    options.threshold = ModeACThreshold(noise);
    options.relativeFraming = relative;
    SearchModeAC(page.data(), n, options, tables, modeAC);
  }
  return 0;
}
