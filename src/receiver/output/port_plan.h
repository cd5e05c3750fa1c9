#pragma once
// The receiver's ports: the server ports of the first device moved by ten per
// device index, or all moved together by the "portbase" switch, and the UDP
// target port. A port computed above 65535 is refused with a message.
#include <cstdint>
#include <string>

namespace pellwin {

struct PortPlan {
  std::uint16_t raw = 0;         // raw frame TCP server
  std::uint16_t udpReceive = 0;  // UDP receiver
  std::uint16_t sbs = 0;         // SBS TCP server
  std::uint16_t http = 0;        // HTTP server
};

struct PortPlanResult {
  bool ok = false;
  PortPlan ports;
  std::string error;  // the message to log when refused
};

// deviceIndexA: device index of tuner A; portbase: the switch value (0 = not
// given); port30003: the "30003" switch, which puts the SBS server on 30003.
PortPlanResult ComputePortPlan(std::uint32_t deviceIndexA, std::uint32_t portbase, bool port30003);

struct UdpTargetResult {
  bool ok = false;
  std::uint16_t port = 0;
  bool changed = false;     // the port was moved off the station's own UDP receive port
  bool writeBack = false;   // the port differs from the dialog's and is written into it
  std::string error;
};

// dialogPort: the Config dialog's port as a number; udptarget: the switch
// value (0 = not given).
UdpTargetResult ComputeUdpTarget(std::int64_t dialogPort, std::uint32_t deviceIndexA,
                                 std::uint32_t udptarget);

}  // namespace pellwin
