/*
 * Stands in for the program's outputs: whatever the code under test sends is copied into vectors
 * in call order, and three flags set by the test answer whether anybody is listening.
 */
#pragma once
// Output sinks that record everything sent, for the receiver tests.
#include <cstdint>
#include <string>
#include <vector>

#include "receiver/decoder/output_sinks.h"

namespace pellwin {

class RecordingSinks : public OutputSinks {
 public:
  // The flags do not filter. A send is recorded even while its flag is false, so an empty vector
  // proves that the caller asked first.
  bool sbsClient = true;
  bool rawClient = true;
  bool udp = false;
  std::vector<std::string> sbsLines;
  std::vector<std::vector<std::uint8_t>> rawFrames;
  std::vector<std::vector<std::uint8_t>> udpFrames;

  bool AnySbsClient() const override { return sbsClient; }
  void SendToSbsClients(std::string_view line) override { sbsLines.emplace_back(line); }
  bool RawClientConnected() const override { return rawClient; }
  void SendToRawClient(std::span<const std::uint8_t> frame) override {
    rawFrames.emplace_back(frame.begin(), frame.end());
  }
  bool UdpSending() const override { return udp; }
  void SendUdpFrame(std::span<const std::uint8_t> frame) override {
    udpFrames.emplace_back(frame.begin(), frame.end());
  }
};

}  // namespace pellwin
