// The receiver's frame path: sliced frames go through the frame entry
// (parity, table, filing, raw output and list lines), the decode pass runs
// the decoders and sends SBS lines, the table ages, and the HTTP table pages
// are built from what the table then holds.
//
// The first byte sets the switches; then records of 16 bytes: flags, level
// and the 14 frame bytes. Flag bit 0 picks tuner B; bit 1 writes the right
// parity into a long frame and bit 2 into a short one, so that frames pass
// the parity check and reach the decoders.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "receiver/decoder/modes_crc.h"
#include "receiver/output/http_pages.h"
#include "receiver/table/decode_pass.h"
#include "receiver/table/frame_entry.h"

using namespace pellwin;

namespace {

// Everybody listens, so every line and frame is built.
class ListeningSinks : public OutputSinks {
 public:
  bool AnySbsClient() const override { return true; }
  void SendToSbsClients(std::string_view line) override { bytes += line.size(); }
  bool RawClientConnected() const override { return true; }
  void SendToRawClient(std::span<const std::uint8_t> frame) override { bytes += frame.size(); }
  bool UdpSending() const override { return true; }
  void SendUdpFrame(std::span<const std::uint8_t> frame) override { bytes += frame.size(); }
  std::size_t bytes = 0;
};

void PutParity(std::uint8_t* frame, int dataBytes) {
  const std::uint32_t parity = ModeSCrc(frame, dataBytes);
  frame[dataBytes] = static_cast<std::uint8_t>(parity >> 16);
  frame[dataBytes + 1] = static_cast<std::uint8_t>(parity >> 8);
  frame[dataBytes + 2] = static_cast<std::uint8_t>(parity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30, 456), 3600};
  // One table for all inputs, emptied before each: a new table per input
  // left the target a few dozen runs a second.
  static ListeningSinks sinks;
  static FlightTable table(sinks, clock);
  table.Clear();
  ReceiverList list("/nonexistent/frame-path-fuzz");
  FrameEntry entry(table, list, clock);
  entry.switches.avr = data[0] & 1;
  entry.switches.timeDisplay = data[0] & 2;
  entry.switches.offset = data[0] & 4;
  entry.switches.mainVisible = data[0] & 8;
  list.setListDown(data[0] & 16);
  entry.BeginBuffer(Tuner::A);
  entry.BeginBuffer(Tuner::B);

  int sample = 0;
  for (std::size_t at = 1; at + 16 <= size; at += 16) {
    const std::uint8_t flags = data[at];
    std::uint8_t frame[14];
    for (int k = 0; k < 14; ++k) frame[k] = data[at + 2 + static_cast<std::size_t>(k)];
    if (flags & 2) PutParity(frame, 11);
    if (flags & 4) PutParity(frame, 4);
    const int level = data[at + 1] == 26 ? 27 : data[at + 1];  // never 26, as the demodulator gives
    sample = (sample + 1000 + flags * 37) % 1024000;
    entry.ModeSFrame((flags & 1) ? Tuner::B : Tuner::A, frame, sample, level);
    if (flags & 8) entry.ModeACReply(Tuner::A, sample, frame[0] & 7, frame[1] & 7, frame[2] & 7, frame[3] & 7, level,
                                     (frame[4] & 1) ? frame[5] * 10 : -1);
  }
  DecodePass(table);
  for (HttpPage page : {HttpPage::Table1, HttpPage::Qbhoj0, HttpPage::Table3}) {
    std::lock_guard lock(table.mutex());
    BuildTablePage(page, table, "FUZZ");
  }
  table.AgeFlightTable();
  return 0;
}
