/*
 * Keeps one demodulator and one set of controls per tuner, both found by the tuner's index, so a
 * change made by a setter takes effect at that tuner's next Run.
 */
#include "receiver/table/demod_wiring.h"

namespace pellwin {

ReceiverDemodulators::ReceiverDemodulators(FrameEntry& entry, int pageSamples)
    : tables_(std::make_unique<ModeACTables>()) {
  for (Tuner t : {Tuner::A, Tuner::B}) {
    // tables_ is declared before demods_, so it is built first and destroyed after the
    // demodulators that refer to it.
    demods_[Index(t)] = std::make_unique<TunerDemodulator>(t, entry, *tables_, pageSamples);
  }
}

void ReceiverDemodulators::Run(Tuner tuner, const std::uint8_t* iq, std::size_t length) {
  demods_[Index(tuner)]->Run(iq, length, controls_[Index(tuner)]);
}

void ReceiverDemodulators::SetModes(Tuner tuner, bool modeS, bool modeAC) {
  TunerControls& c = controls_[Index(tuner)];
  c.modeS = modeS;
  c.modeAC = modeAC;
}

void ReceiverDemodulators::FrequencySet(Tuner tuner, std::uint32_t hz) {
  TunerControls& c = controls_[Index(tuner)];
  c.at1090MHz = hz == kModeSFrequencyHz;
  c.at740MHz = hz == kNoiseOnlyFrequencyHz;
}

void ReceiverDemodulators::SetRelativeFraming(bool on) {
  for (TunerControls& c : controls_) c.relativeFraming = on;
}

}  // namespace pellwin
