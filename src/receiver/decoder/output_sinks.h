#pragma once
// Where the decoders' output goes: SBS text lines to the SBS clients, raw
// frames (Beast binary or AVR text) to the raw client and over UDP. The TCP
// and UDP services implement it; the decoders ask first whether anybody
// listens and build nothing when nobody does.
//
// Contract: every call is made on the GUI thread, some of them while the
// aircraft table lock is held, so an implementation must not block and must
// not take that lock. The data passed in is only valid during the call.
#include <cstdint>
#include <span>
#include <string_view>

namespace pellwin {

class OutputSinks {
 public:
  virtual ~OutputSinks() = default;

  // True while at least one SBS client slot is held.
  virtual bool AnySbsClient() const = 0;
  // One complete line (CR LF included) to every held SBS slot.
  virtual void SendToSbsClients(std::string_view line) = 0;

  // True while a raw client is held.
  virtual bool RawClientConnected() const = 0;
  // One frame as one write to the raw client.
  virtual void SendToRawClient(std::span<const std::uint8_t> frame) = 0;

  // True while "Send UDP" is down.
  virtual bool UdpSending() const = 0;
  // One frame as one datagram to the UDP target (the service also lights its LED).
  virtual void SendUdpFrame(std::span<const std::uint8_t> frame) = 0;
};

// Nobody listens.
class NullSinks : public OutputSinks {
 public:
  bool AnySbsClient() const override { return false; }
  void SendToSbsClients(std::string_view) override {}
  bool RawClientConnected() const override { return false; }
  void SendToRawClient(std::span<const std::uint8_t>) override {}
  bool UdpSending() const override { return false; }
  void SendUdpFrame(std::span<const std::uint8_t>) override {}
};

}  // namespace pellwin
