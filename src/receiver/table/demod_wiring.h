#pragma once
// Both tuners' demodulators: tuner A and tuner B over one frame entry and one
// Mode A/C table, each run with the copy of its tuner's controls that the
// main window keeps current (mode buttons, the frequency flags, "newp").
//
// GUI thread only. A run reads the capture buffer it is handed and keeps
// nothing of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "receiver/table/frame_entry.h"
#include "receiver/demod/modeac_demod.h"
#include "receiver/table/modes_demod_run.h"

namespace pellwin {

inline constexpr std::uint32_t kModeSFrequencyHz = 1'090'000'000;
inline constexpr std::uint32_t kNoiseOnlyFrequencyHz = 740'000'000;

class ReceiverDemodulators {
 public:
  // The entry must outlive the demodulators.
  explicit ReceiverDemodulators(FrameEntry& entry, int pageSamples = kPageSamples);

  // One decoder run of the tuner over a filled capture buffer.
  void Run(Tuner tuner, const std::uint8_t* iq, std::size_t length);

  // The tuner's "MODE-S" and "MODE-AC" buttons.
  void SetModes(Tuner tuner, bool modeS, bool modeAC);
  // A frequency was set on the tuner: its 1090 MHz and 740 MHz flags follow
  // the stored frequency. A failed set leaves the flags as they were, so the
  // caller makes this call only on success.
  void FrequencySet(Tuner tuner, std::uint32_t hz);
  // The "newp" switch (relative Mode A/C framing), for both tuners.
  void SetRelativeFraming(bool on);

  const TunerControls& controls(Tuner tuner) const { return controls_[Index(tuner)]; }
  TunerDemodulator& demodulator(Tuner tuner) { return *demods_[Index(tuner)]; }
  ModeACTables& tables() { return *tables_; }

 private:
  static std::size_t Index(Tuner t) { return static_cast<std::size_t>(t); }

  std::unique_ptr<ModeACTables> tables_;
  std::array<std::unique_ptr<TunerDemodulator>, 2> demods_;
  std::array<TunerControls, 2> controls_{};
};

}  // namespace pellwin
