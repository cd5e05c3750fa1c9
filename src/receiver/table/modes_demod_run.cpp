#include "receiver/table/modes_demod_run.h"

#include <algorithm>

namespace pellwin {

namespace {

// 4096 samples: 8 KB of I/Q and 8 KB of page, well inside the first-level cache.
constexpr int kCacheStretch = 4096;

}  // namespace

TunerDemodulator::TunerDemodulator(Tuner tuner, FrameEntry& entry, ModeACTables& tables, int pageSamples)
    : tuner_(tuner), entry_(entry), tables_(tables), page_(pageSamples) {}

void TunerDemodulator::Run(const std::uint8_t* iq, std::size_t length, const TunerControls& controls) {
  const int n = page_.size();
  if (iq == nullptr || length < 2 * static_cast<std::size_t>(n)) return;
  // The buffer counts for the time stamps even when no search runs.
  entry_.BeginBuffer(tuner_);
  if (!controls.modeS && !controls.modeAC) return;

  const bool estimateNoise = controls.at1090MHz || controls.at740MHz;
  if (onPage || !estimateNoise) {
    ComputeMagnitudes(iq, n, page_.data());
    if (onPage) onPage(page_.data(), n);
    if (!estimateNoise) return;
  }
  // Stretch by stretch, so the samples are computed, clipped and searched for
  // Mode-S while they are in the first-level cache (the Mode A/C search needs
  // the page's noise first and runs after).
  const bool searchModeS = controls.at1090MHz && controls.modeS;
  NoiseEstimator estimator;
  ModeSSearch search(page_.data(), n, *this);
  for (int from = 0; from < n; from += kCacheStretch) {
    const int count = std::min(kCacheStretch, n - from);
    if (onPage) {
      estimator.Add(page_.data() + from, count);
    } else {
      estimator.AddMagnitudesOf(iq + 2 * static_cast<std::size_t>(from), count, page_.data() + from);
    }
    if (searchModeS) search.Advance(from + count);
  }
  lastNoise_ = estimator.Result();
  noise_.Add(lastNoise_);
  if (!controls.at1090MHz) return;

  if (!controls.modeS && controls.modeAC) {
    ModeACOptions options;
    options.threshold = ModeACThreshold(lastNoise_);
    options.relativeFraming = controls.relativeFraming;
    noise_.Add(options.threshold);
    SearchModeAC(page_.data(), n, options, tables_, *this);
  }
}

void TunerDemodulator::ModeSFrame(const std::uint8_t* frame, int sampleIndex, int level) {
  entry_.ModeSFrame(tuner_, frame, sampleIndex, level);
}

void TunerDemodulator::ModeACReply(int sampleIndex, int a, int b, int c, int d, int level, int flightLevel) {
  entry_.ModeACReply(tuner_, sampleIndex, a, b, c, d, level, flightLevel);
}

}  // namespace pellwin
