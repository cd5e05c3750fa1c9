#pragma once
// One run of a tuner's decoder timer over a filled capture buffer: magnitude
// page, noise estimate, and the Mode-S or the Mode A/C search as the tuner's
// mode buttons say (Mode-S stretch by stretch along with the page, Mode A/C
// once the page and its noise are known). Frames and replies go to the frame
// entry.
//
// GUI thread only. The capture buffer is read, never kept: the caller holds
// it (CaptureRing::Lease) for the duration of Run. The page is allocated once;
// a run allocates nothing unless the frame entry does (list lines, clients).
#include <cstdint>
#include <functional>

#include "receiver/table/frame_entry.h"
#include "receiver/demod/magnitude.h"
#include "receiver/demod/modeac_demod.h"
#include "receiver/demod/modes_demod.h"
#include "receiver/demod/noise.h"

namespace pellwin {

// Copies of the tuner's controls and flags, kept current by the GUI thread.
struct TunerControls {
  bool modeS = false;       // "MODE-S" (sbmodes / sbmodes1) down
  bool modeAC = false;      // "MODE-AC" (sbmodeac / sbmodeac1) down
  bool at1090MHz = false;   // centre frequency exactly 1,090,000,000 Hz
  bool at740MHz = false;    // centre frequency exactly 740,000,000 Hz (noise estimate only)
  bool relativeFraming = false;  // "newp" switch
};

class TunerDemodulator : private ModeSHandler, private ModeACHandler {
 public:
  // The entry and the tables are shared by both tuners and must outlive this.
  TunerDemodulator(Tuner tuner, FrameEntry& entry, ModeACTables& tables, int pageSamples = kPageSamples);

  // One decoder run over the first pageSamples I/Q pairs (2 bytes each, I
  // first) of a capture buffer of length bytes; a shorter buffer is ignored.
  void Run(const std::uint8_t* iq, std::size_t length, const TunerControls& controls);

  // The signal explorer's live feed: called with the unclipped page of each
  // run while set (the window sets it while it is shown with "Live" down).
  std::function<void(const std::uint16_t* page, int samples)> onPage;

  NoiseStatistics& noise() { return noise_; }
  const MagnitudePage& page() const { return page_; }
  // Noise of the last run (0 before the first estimate).
  int lastNoise() const { return lastNoise_; }

 private:
  void ModeSFrame(const std::uint8_t* frame, int sampleIndex, int level) override;
  void ModeACReply(int sampleIndex, int a, int b, int c, int d, int level, int flightLevel) override;

  Tuner tuner_;
  FrameEntry& entry_;
  ModeACTables& tables_;
  MagnitudePage page_;
  NoiseStatistics noise_;
  int lastNoise_ = 0;
};

}  // namespace pellwin
