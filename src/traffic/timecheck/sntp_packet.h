#pragma once
// The SNTP (version 4) packet as the time check uses it: building a client
// request, reading and validating a server's reply, and the clock offset.
// Plain functions over bytes; no sockets here.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/clock.h"

namespace torvask {

// An NTP timestamp: seconds since 1900-01-01 00:00 UTC in the upper 32 bits,
// the fraction of a second in the lower 32. The seconds wrap every 136 years
// (next in 2036); differences of two timestamps stay right across the wrap as
// long as they are less than 68 years apart.
using NtpTimestamp = std::uint64_t;

inline constexpr std::size_t kSntpPacketSize = 48;
using SntpPacket = std::array<std::uint8_t, kSntpPacketSize>;

NtpTimestamp ToNtpTimestamp(Clock::TimePoint utc);
// a - b in seconds, signed.
double NtpDifferenceSec(NtpTimestamp a, NtpTimestamp b);

// A client request: version 4, mode 3 (client), our transmit time; every
// other field zero.
SntpPacket BuildSntpRequest(NtpTimestamp transmit);

struct SntpReply {
  int leap = 0;
  int version = 0;
  int mode = 0;
  int stratum = 0;
  NtpTimestamp originate = 0;  // our request's transmit time, echoed
  NtpTimestamp receive = 0;    // when the server received the request
  NtpTimestamp transmit = 0;   // when the server sent the reply
};

enum class SntpReplyCheck {
  valid,
  tooShort,        // fewer than 48 bytes
  badMode,         // not a server reply (mode 4)
  badStratum,      // not 1 to 15 (0 is the server's "kiss of death")
  zeroTransmit,    // the server gave no time
  wrongOriginate,  // not the answer to our request
};

// Reads the fields of a reply of at least 48 bytes.
SntpReply DecodeSntpReply(const std::uint8_t* data, std::size_t size);
// Checks a received datagram against the request whose transmit time was sent.
SntpReplyCheck CheckSntpReply(const std::uint8_t* data, std::size_t size, NtpTimestamp sentTransmit);
const char* SntpReplyCheckText(SntpReplyCheck check);

// Offset of the server's clock from ours, in seconds (positive: ours is
// behind), from the four times of one exchange: t1 request sent (ours),
// t2 request received, t3 reply sent (server's), t4 reply received (ours).
double SntpOffsetSec(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4);
// Round-trip time of the exchange without the server's own time, seconds.
double SntpDelaySec(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4);

}  // namespace torvask
