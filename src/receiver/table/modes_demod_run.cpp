#include "receiver/table/modes_demod_run.h"

namespace pellwin {

TunerDemodulator::TunerDemodulator(Tuner tuner, FrameEntry& entry, ModeACTables& tables, int pageSamples)
    : tuner_(tuner), entry_(entry), tables_(tables), page_(pageSamples) {}

void TunerDemodulator::Run(const std::uint8_t* iq, std::size_t length, const TunerControls& controls) {
  const int n = page_.size();
  if (iq == nullptr || length < 2 * static_cast<std::size_t>(n)) return;
  // The buffer counts for the time stamps even when no search runs.
  entry_.BeginBuffer(tuner_);
  if (!controls.modeS && !controls.modeAC) return;

  ComputeMagnitudes(iq, n, page_.data());
  if (onPage) onPage(page_.data(), n);

  if (!controls.at1090MHz && !controls.at740MHz) return;
  lastNoise_ = EstimateNoise(page_.data(), n);
  noise_.Add(lastNoise_);
  if (!controls.at1090MHz) return;

  if (controls.modeS) {
    SearchModeS(page_.data(), n, *this);
  } else if (controls.modeAC) {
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
