/*
 * Works out port numbers from the device index and switches, opening no socket itself. Sums are
 * done in 64 bits, so a huge index or switch value cannot wrap round to a valid port, and
 * narrowing to 16 bits comes only after the check against kMaxPort.
 */
#include "receiver/output/port_plan.h"

namespace pellwin {

namespace {

constexpr std::uint64_t kMaxPort = 65535;

std::string TooHigh(const char* what, std::uint64_t port) {
  return std::string(what) + " port " + std::to_string(port) + " is above 65535.";
}

}  // namespace

PortPlanResult ComputePortPlan(std::uint32_t deviceIndexA, std::uint32_t portbase, bool port30003) {
  PortPlanResult result;
  // With index 3 the base is 31030, giving 31031, 31032, 31034 and 31038.
  std::uint64_t base = portbase > 0 ? portbase : 31000ull + 10ull * deviceIndexA;
  // Without portbase the plan's ports are 31001, 31002, 31004, 31008 (+10 per index).
  const struct {
    const char* name;
    std::uint64_t port;
    std::uint16_t PortPlan::*field;
  } kPorts[] = {
      {"Raw TCP", base + 1, &PortPlan::raw},
      {"UDP receive", base + 2, &PortPlan::udpReceive},
      {"SBS TCP", port30003 ? 30003 : base + 4, &PortPlan::sbs},
      {"HTTP", base + 8, &PortPlan::http},
  };
  for (const auto& p : kPorts) {
    // The first port too high ends the plan: base 65530 passes 65531, 65532 and 65534, then fails
    // at HTTP 65538. Ports already stored stay in the result, so ok must be tested first.
    if (p.port > kMaxPort) {
      result.error = TooHigh(p.name, p.port);
      return result;
    }
    result.ports.*p.field = static_cast<std::uint16_t>(p.port);
  }
  result.ok = true;
  return result;
}

UdpTargetResult ComputeUdpTarget(std::int64_t dialogPort, std::uint32_t deviceIndexA,
                                 std::uint32_t udptarget) {
  UdpTargetResult result;
  std::uint64_t port;
  if (udptarget > 0) {
    // Adds the same offset as the UDP receive port: 31010 gives 31012, where device index 1
    // receives.
    port = udptarget + 2ull;
    result.writeBack = true;
  } else if (dialogPort == 31002 + 10ll * deviceIndexA) {
    port = 31012ull + 10ull * deviceIndexA;  // never send to our own receive port
    result.changed = true;
    result.writeBack = true;
  } else if (dialogPort < 0) {
    result.error = "UDP target port " + std::to_string(dialogPort) + " is below 0.";
    return result;
  } else {
    port = static_cast<std::uint64_t>(dialogPort);
  }
  if (port > kMaxPort) {
    result.error = TooHigh("UDP target", port);
    return result;
  }
  result.port = static_cast<std::uint16_t>(port);
  result.ok = true;
  return result;
}

}  // namespace pellwin
