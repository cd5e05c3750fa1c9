// An SNTP server's reply: the checks of a datagram against our request, and
// for an accepted reply the offset and delay of the exchange, turned into
// the clock step the time check would make.
//
// The first 16 bytes are the request's transmit time and the time the reply
// arrived; the rest is the datagram.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "traffic/timecheck/sntp_packet.h"

using namespace torvask;

namespace {

NtpTimestamp Read64(const std::uint8_t* p) {
  NtpTimestamp v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const NtpTimestamp sent = Read64(data), arrived = Read64(data + 8);
  const std::uint8_t* reply = data + 16;
  const std::size_t length = size - 16;
  const SntpReplyCheck check = CheckSntpReply(reply, length, sent);
  if (SntpReplyCheckText(check)[0] == '\0' && check != SntpReplyCheck::valid) std::abort();
  if (check != SntpReplyCheck::valid) return 0;
  const SntpReply r = DecodeSntpReply(reply, length);
  const double offset = SntpOffsetSec(sent, r.receive, r.transmit, arrived);
  SntpDelaySec(sent, r.receive, r.transmit, arrived);
  // Every accepted offset is a step the clock can take.
  if (!(std::abs(offset) < 4.3e9)) std::abort();
  const auto step = std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::duration<double>(offset));
  (void)step;
  return 0;
}
