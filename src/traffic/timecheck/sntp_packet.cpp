/*
 * Converts between clock times, 64-bit NTP timestamps and the bytes of an SNTP packet, and derives
 * offset and delay from the four times of an exchange. Timestamps stay integers until two are
 * subtracted, and only the difference becomes a double, which keeps the precision that a full
 * timestamp would lose.
 */
#include "traffic/timecheck/sntp_packet.h"

namespace torvask {

namespace {

// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::int64_t kNtpUnixOffsetSec = 2208988800LL;
constexpr double kFractionScale = 4294967296.0;  // 2^32

// The bytes are in network order, most significant first, whatever the host's own order.
NtpTimestamp ReadTimestamp(const std::uint8_t* p) {
  NtpTimestamp v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

void WriteTimestamp(std::uint8_t* p, NtpTimestamp v) {
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<std::uint8_t>(v & 0xFF);
    v >>= 8;
  }
}

}  // namespace

NtpTimestamp ToNtpTimestamp(Clock::TimePoint utc) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(utc.time_since_epoch()).count();
  std::int64_t sec = ns / 1000000000LL;
  std::int64_t nsOfSec = ns % 1000000000LL;
  // C++ division rounds toward zero, so times before 1970 need a borrow: -0.5 s gives second 0 and
  // -500000000 ns, which becomes second -1 and +500000000 ns.
  if (nsOfSec < 0) {
    nsOfSec += 1000000000LL;
    --sec;
  }
  const auto ntpSec = static_cast<std::uint64_t>(sec + kNtpUnixOffsetSec) & 0xFFFFFFFFu;
  // The nanoseconds are below 2^30, so the shift stays below 2^62 and cannot overflow. Half a
  // second gives 0x80000000.
  const auto fraction = (static_cast<std::uint64_t>(nsOfSec) << 32) / 1000000000ULL;
  return (ntpSec << 32) | fraction;
}

// The unsigned subtraction wraps and the cast gives it a sign: 0xFFFFFFFF80000000 is -2^31, which
// scales to -0.5 s.
double NtpDifferenceSec(NtpTimestamp a, NtpTimestamp b) {
  return static_cast<double>(static_cast<std::int64_t>(a - b)) / kFractionScale;
}

SntpPacket BuildSntpRequest(NtpTimestamp transmit) {
  SntpPacket packet{};
  packet[0] = (0 << 6) | (4 << 3) | 3;  // no leap warning, version 4, client
  WriteTimestamp(&packet[40], transmit);
  return packet;
}

SntpReply DecodeSntpReply(const std::uint8_t* data, std::size_t size) {
  SntpReply reply;
  if (size < kSntpPacketSize) return reply;
  reply.leap = data[0] >> 6;
  reply.version = (data[0] >> 3) & 7;
  reply.mode = data[0] & 7;
  reply.stratum = data[1];
  reply.originate = ReadTimestamp(&data[24]);
  reply.receive = ReadTimestamp(&data[32]);
  reply.transmit = ReadTimestamp(&data[40]);
  return reply;
}

SntpReplyCheck CheckSntpReply(const std::uint8_t* data, std::size_t size, NtpTimestamp sentTransmit) {
  if (size < kSntpPacketSize) return SntpReplyCheck::tooShort;
  const SntpReply reply = DecodeSntpReply(data, size);
  // Tested before the other fields, so that a stray datagram is reported as foreign, which the
  // client ignores, and not as a bad reply, which ends its query.
  if (reply.originate != sentTransmit) return SntpReplyCheck::wrongOriginate;
  if (reply.mode != 4) return SntpReplyCheck::badMode;
  if (reply.stratum < 1 || reply.stratum > 15) return SntpReplyCheck::badStratum;
  if (reply.transmit == 0) return SntpReplyCheck::zeroTransmit;
  return SntpReplyCheck::valid;
}

const char* SntpReplyCheckText(SntpReplyCheck check) {
  switch (check) {
    case SntpReplyCheck::valid: return "valid";
    case SntpReplyCheck::tooShort: return "reply too short";
    case SntpReplyCheck::badMode: return "not a server reply";
    case SntpReplyCheck::badStratum: return "server not synchronised";
    case SntpReplyCheck::zeroTransmit: return "no time in the reply";
    case SntpReplyCheck::wrongOriginate: return "reply to another request";
  }
  return "";
}

// With our clock 2 s behind, t1 = 100.0, t2 = 102.1, t3 = 102.2 and t4 = 100.3 give (2.1 + 1.9) /
// 2 = 2.0; the delay is 0.3 - 0.1 = 0.2. Travel time cancels out only when both directions take
// equally long.
double SntpOffsetSec(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4) {
  return (NtpDifferenceSec(t2, t1) + NtpDifferenceSec(t3, t4)) / 2.0;
}

double SntpDelaySec(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4) {
  return NtpDifferenceSec(t4, t1) - NtpDifferenceSec(t3, t2);
}

}  // namespace torvask
