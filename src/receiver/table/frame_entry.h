#pragma once
// Where the demodulators hand over what they find. A Mode-S frame is checked
// (downlink format, parity), tied to its aircraft in the table (found, created
// or confirmed), filed for the decode pass and sent on: time stamp and gap,
// offset measurement, list line, raw frame to the raw client and over UDP.
// A Mode A/C reply goes straight to the outputs.
//
// GUI thread only. The table is changed under its lock; the outputs are made
// after the lock is released. Nothing is allocated for a frame unless a list
// line is wanted or an SBS client listens.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "receiver/table/flight_table.h"
#include "receiver/demod/frame_time.h"
#include "receiver/table/list_log.h"

namespace pellwin {

// Copies of the switches the frame path reads, kept current by the GUI thread.
struct FrameSwitches {
  bool avr = false;          // "avr" on the command line: AVR text instead of Beast binary
  bool timeDisplay = false;  // "Time" toggle or "cntr": time stamps in the list
  bool offset = false;       // "Offset" toggle: measure the time offset between the tuners
  bool mainVisible = true;   // the main window is shown
};

enum class FrameFate {
  Dropped,  // wrong format, failed parity, unconfirmed address or full table
  Filed,    // filed for decoding but not output (offset measurement running)
  Output,   // filed and sent to the outputs
};

class FrameEntry {
 public:
  FrameEntry(FlightTable& table, ReceiverList& list, const Clock& clock);

  FrameSwitches switches;

  // Start of a decoder run over one capture buffer of the tuner.
  void BeginBuffer(Tuner tuner) { times_.BeginBuffer(tuner, clock_); }

  // A Mode-S frame found by a tuner: the 14 sliced bytes (a 56-bit frame in
  // the first 7), the sample index in the current buffer of its first data
  // bit, and its signal level (0..255, never 26: the demodulator's rule keeps
  // it apart from the Beast frame marker).
  FrameFate ModeSFrame(Tuner tuner, const std::uint8_t* frame, int sampleIndex, int level);

  // A Mode A/C reply: code groups A, B, C, D (0..7), its level, and the flight
  // level when its altitude is valid (else -1).
  void ModeACReply(Tuner tuner, int sampleIndex, int a, int b, int c, int d, int level, int flightLevel);

  // Packet-rate lights: how many of the tuner's six lights the accepted frames
  // of the last two seconds switch on (count div 2 above 0, 10, 20, 40, 80,
  // 120); the count starts again from 0.
  int TakePacketRate(Tuner tuner);
  std::uint32_t acceptedCount(Tuner tuner) const { return accepted_[Index(tuner)]; }

  FrameTimes& times() { return times_; }
  // Receives the offset text of the status bar when a measurement succeeds.
  std::function<void(const std::string&)> onOffsetText;

 private:
  static std::size_t Index(Tuner t) { return static_cast<std::size_t>(t); }
  bool FileFrame(int df, const std::uint8_t* frame, std::uint32_t address, bool confirmAtOnce);
  void Output(Tuner tuner, const std::uint8_t* frame, bool longFrame, std::uint32_t syndrome, int sampleIndex,
              int level);
  void MeasureOffset(Tuner tuner, const std::uint8_t* frame, std::int64_t time);
  void SendRaw(const std::uint8_t* payload, int count, char type, int level);
  bool ListWanted(bool alsoWithLog) const;

  FlightTable& table_;
  ReceiverList& list_;
  const Clock& clock_;
  FrameTimes times_;
  OffsetHistory offsets_;
  std::array<std::uint32_t, 2> accepted_{};
  std::array<std::string, 2> lastListedCode_;
};

}  // namespace pellwin
