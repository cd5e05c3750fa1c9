/*
 * Carries out one SNTP exchange over a UDP socket and reports either the clock offset and round
 * trip or the step that failed. A query connects a socket, stamps and sends a request, then reads
 * datagrams until one settles the result or the deadline passes. The request's own time is the key
 * that ties a reply to it, and the packet functions do the checking and the arithmetic.
 */
#include "traffic/timecheck/sntp_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace torvask {

namespace {

// A UDP socket connected to the first address of the host that takes one;
// -1 with the status when there is none.
int ConnectedSocket(const SntpServer& server, SntpStatus& status) {
  addrinfo hints{};
  // Both IPv4 and IPv6 addresses are accepted; the loop below tries them in the resolver's order.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(server.port);
  if (server.host.empty() || ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found) != 0) {
    status = SntpStatus::resolveFailed;
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    // Connecting a UDP socket sends nothing. It fixes the peer, which lets send and recv work
    // without an address and lets a refused port show up as a receive error.
    if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(fd);
      // Back to -1 so that the loop condition goes on to the next address.
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) status = SntpStatus::socketFailed;
  return fd;
}

// Closes the descriptor on every return path of a query; it must be given an open one, so it is
// built after the check for -1.
class SocketCloser {
 public:
  explicit SocketCloser(int fd) : fd_(fd) {}
  ~SocketCloser() { ::close(fd_); }
  SocketCloser(const SocketCloser&) = delete;
  SocketCloser& operator=(const SocketCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

const char* SntpStatusText(SntpStatus status) {
  switch (status) {
    case SntpStatus::ok: return "ok";
    case SntpStatus::resolveFailed: return "host not found";
    case SntpStatus::socketFailed: return "no socket to the host";
    case SntpStatus::sendFailed: return "request not sent";
    case SntpStatus::receiveFailed: return "receive failed";
    case SntpStatus::timedOut: return "no answer in time";
    case SntpStatus::invalidReply: return "invalid reply";
  }
  return "";
}

SntpResult SntpClient::query(const SntpServer& server) const {
  SntpResult result;
  const int fd = ConnectedSocket(server, result.status);
  if (fd < 0) return result;
  SocketCloser closer(fd);

  // Taken after the name is resolved, so that slow resolving does not count as travel time.
  const NtpTimestamp t1 = ToNtpTimestamp(clock_.nowUtc());
  const SntpPacket request = BuildSntpRequest(t1);
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    result.status = SntpStatus::sendFailed;
    return result;
  }

  // The wait is measured on the monotonic clock: the wall clock may be the
  // very thing that is wrong.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(server.timeoutMs);
  for (;;) {
    // Rounded up: with 0.4 ms left, truncation would give 0 and end the wait early, while this
    // polls for 1 ms more.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.status = SntpStatus::timedOut;
      return result;
    }
    pollfd pfd{fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;  // the deadline check above ends the wait
    std::uint8_t buffer[512];
    // A failed poll is turned into n = -1 with its errno kept, so both calls share the error
    // branch below.
    const ssize_t n = ready < 0 ? -1 : ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      result.status = SntpStatus::receiveFailed;
      return result;
    }
    // Read before the reply is checked, so that our own processing does not add to the delay.
    const NtpTimestamp t4 = ToNtpTimestamp(clock_.nowUtc());
    const auto size = static_cast<std::size_t>(n);
    result.check = CheckSntpReply(buffer, size, t1);
    // The check value stays in the result, so a query that times out after such a datagram still
    // shows why it was passed over.
    if (result.check == SntpReplyCheck::wrongOriginate || result.check == SntpReplyCheck::tooShort) {
      continue;  // not an answer to this request; keep waiting
    }
    if (result.check != SntpReplyCheck::valid) {
      result.status = SntpStatus::invalidReply;
      return result;
    }
    const SntpReply reply = DecodeSntpReply(buffer, size);
    result.status = SntpStatus::ok;
    result.offsetSec = SntpOffsetSec(t1, reply.receive, reply.transmit, t4);
    result.delaySec = SntpDelaySec(t1, reply.receive, reply.transmit, t4);
    return result;
  }
}

}  // namespace torvask
