#pragma once
// Asks a time server for the offset of our clock by SNTP over UDP.
//
// Contract: query() blocks the calling thread while the host name is resolved
// (the system resolver's own time limits apply) and then at most timeoutMs
// for the answer. It never throws. Each query uses its own socket, connected
// to the one server address, so datagrams from any other address are never
// read; a datagram that does not echo our request's time is ignored and the
// wait goes on. The socket is closed before query() returns.
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "traffic/timecheck/sntp_packet.h"

namespace torvask {

inline constexpr char kDefaultTimeServer[] = "pool.ntp.org";
inline constexpr std::uint16_t kSntpPort = 123;
inline constexpr int kSntpTimeoutMs = 5000;

struct SntpServer {
  std::string host = kDefaultTimeServer;
  std::uint16_t port = kSntpPort;
  int timeoutMs = kSntpTimeoutMs;
};

enum class SntpStatus {
  ok,
  resolveFailed,  // no address for the host
  socketFailed,   // no socket, or no route to the address
  sendFailed,
  receiveFailed,  // e.g. the server's port refused the datagram
  timedOut,       // no valid answer in time
  invalidReply,   // the server answered our request with an unusable reply
};

struct SntpResult {
  SntpStatus status = SntpStatus::timedOut;
  SntpReplyCheck check = SntpReplyCheck::valid;  // why a reply was refused
  double offsetSec = 0.0;  // server time minus our time (positive: ours is behind)
  double delaySec = 0.0;   // round trip

  bool ok() const { return status == SntpStatus::ok; }
};

const char* SntpStatusText(SntpStatus status);

class SntpClient {
 public:
  // The clock gives our UTC time when the request leaves and the reply arrives.
  explicit SntpClient(const Clock& clock) : clock_(clock) {}

  SntpResult query(const SntpServer& server) const;

 private:
  const Clock& clock_;
};

}  // namespace torvask
