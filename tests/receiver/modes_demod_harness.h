#pragma once
// A decoder run wired to the real frame entry and aircraft table, with output
// sinks that keep every raw frame, for the demodulator tests.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "receiver/table/flight_table.h"
#include "receiver/table/frame_entry.h"
#include "receiver/table/list_log.h"
#include "receiver/table/modes_demod_run.h"

namespace pellwin {

class RawCapture : public OutputSinks {
 public:
  std::vector<std::vector<std::uint8_t>> frames;
  bool AnySbsClient() const override { return false; }
  void SendToSbsClients(std::string_view) override {}
  bool RawClientConnected() const override { return true; }
  void SendToRawClient(std::span<const std::uint8_t> frame) override { frames.emplace_back(frame.begin(), frame.end()); }
  bool UdpSending() const override { return false; }
  void SendUdpFrame(std::span<const std::uint8_t>) override {}
};

// The payload of a Beast frame (escapes removed) and its type and level.
struct BeastPayload {
  char type = 0;
  int level = 0;
  std::vector<std::uint8_t> bytes;
};

inline BeastPayload ParseBeast(const std::vector<std::uint8_t>& raw) {
  BeastPayload p;
  if (raw.size() < 9 || raw[0] != 0x1A) return p;
  p.type = static_cast<char>(raw[1]);
  p.level = raw[8];
  for (std::size_t k = 9; k < raw.size(); ++k) {
    p.bytes.push_back(raw[k]);
    if (raw[k] == 0x1A) ++k;  // doubled marker
  }
  return p;
}

struct DemodHarness {
  FakeClock clock{FakeClock::TimePoint{} + std::chrono::hours(24 * 20000), 0};
  RawCapture sinks;
  FlightTable table{sinks, clock};
  ReceiverList list{testing::TempDir()};
  FrameEntry entry{table, list, clock};
  ModeACTables tables;
  TunerDemodulator demod{Tuner::A, entry, tables};

  DemodHarness() {
    list.setListDown(false);  // "List" up: no list lines
    entry.switches.mainVisible = false;
  }

  void Run(const std::vector<std::uint8_t>& iq, TunerControls controls) {
    demod.Run(iq.data(), iq.size(), controls);
  }

  static TunerControls ModeS() {
    TunerControls c;
    c.modeS = true;
    c.at1090MHz = true;
    return c;
  }
  static TunerControls ModeAC(bool relative = false) {
    TunerControls c;
    c.modeAC = true;
    c.at1090MHz = true;
    c.relativeFraming = relative;
    return c;
  }
};

}  // namespace pellwin
