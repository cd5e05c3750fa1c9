/*
 * Tests the SNTP time query at two levels. The packet tests check time stamps, the request, the
 * checks on a reply and the arithmetic on pure data; the client tests send real UDP queries to a
 * server on the local machine. The client's clock is pinned, so requests and offsets can be
 * computed exactly, while waiting times are measured with the real steady clock.
 */
#include "traffic/timecheck/sntp_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fixtures/fake_sntp_server.h"
#include "traffic/timecheck/sntp_packet.h"

using namespace torvask;

namespace {

using std::chrono::milliseconds;

// NTP time stamps are 64-bit fixed point: whole seconds in the upper 32 bits and the fraction in
// the lower 32, so one second is 2^32.
constexpr NtpTimestamp kSecond = NtpTimestamp{1} << 32;

// The fraction counts in units of 2^-32 s, so 0x80000000 stands for half a second.
NtpTimestamp Ntp(std::uint64_t sec, std::uint32_t fraction = 0) { return (sec << 32) | fraction; }

// A 48-byte reply with the given fields (the rest zero).
SntpPacket ReplyPacket(int mode, int stratum, NtpTimestamp originate, NtpTimestamp transmit) {
  SntpPacket p{};
  // Version 4 goes into bits 3 to 5 and the mode into the lowest three; mode 4 gives 0x24. The two
  // leap bits stay 0.
  p[0] = static_cast<std::uint8_t>((4 << 3) | mode);
  p[1] = static_cast<std::uint8_t>(stratum);
  for (int i = 0; i < 8; ++i) {
    // Writes the highest byte first, as network order needs: i = 0 shifts by 56, i = 7 by 0.
    p[24 + i] = static_cast<std::uint8_t>(originate >> (56 - 8 * i));
    // The receive time at byte 32 gets the same value as the transmit time at byte 40, as if the
    // server had answered at once.
    p[32 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    p[40 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
  }
  return p;
}

TEST(SntpPacket, TimestampsAndTheirDifferences) {
  // The NTP count starts in 1900, the Unix count in 1970; 2208988800 is the number of seconds
  // between them.
  EXPECT_EQ(ToNtpTimestamp(UtcTimePoint(1970, 1, 1)), Ntp(2208988800u));
  EXPECT_EQ(ToNtpTimestamp(UtcTimePoint(2026, 12, 17, 3, 0, 0, 500)),
            Ntp(2208988800u + 1797476400u, 0x80000000u));
  // The seconds wrap on 2036-02-07 06:28:16; differences stay right across it.
  const NtpTimestamp before = ToNtpTimestamp(UtcTimePoint(2036, 2, 7, 6, 28, 15));
  const NtpTimestamp after = ToNtpTimestamp(UtcTimePoint(2036, 2, 7, 6, 28, 17));
  // The count starts again from 0 at 06:28:16, so one second later it is 1, and the second before
  // the wrap is 0xFFFFFFFF. Taken modulo 2^32, 1 - 0xFFFFFFFF is 2.
  EXPECT_EQ(after, Ntp(1));
  EXPECT_DOUBLE_EQ(NtpDifferenceSec(after, before), 2.0);
  EXPECT_DOUBLE_EQ(NtpDifferenceSec(before, after), -2.0);
}

TEST(SntpPacket, RequestIsVersion4ClientWithOurTransmitTime) {
  const NtpTimestamp t = Ntp(3975000000u, 0x12345678u);
  const SntpPacket p = BuildSntpRequest(t);
  EXPECT_EQ(p[0], 0x23);  // leap 0, version 4, mode 3
  // The transmit time fills bytes 40 to 47; everything between the first byte and that field must
  // stay zero.
  for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(p[i], 0) << "byte " << i;
  // The reply decoder reads the request back, since both use the same layout.
  const SntpReply echoed = DecodeSntpReply(p.data(), p.size());
  EXPECT_EQ(echoed.transmit, t);
}

TEST(SntpPacket, ReplyChecks) {
  const NtpTimestamp sent = Ntp(3975000000u, 77);
  const NtpTimestamp server = sent + 3 * kSecond;
  struct Case {
    const char* name;
    SntpPacket packet;
    std::size_t size;
    SntpReplyCheck expected;
  };
  // Each refused row differs from the first one in a single point, so the expected result has one
  // cause. Strata 0 and 16 lie just outside the accepted range. The last row's originate is off by
  // one unit of 2^-32 s, so that field has to match exactly.
  const Case cases[] = {
      {"server reply", ReplyPacket(4, 2, sent, server), 48, SntpReplyCheck::valid},
      {"stratum 15", ReplyPacket(4, 15, sent, server), 48, SntpReplyCheck::valid},
      {"47 bytes", ReplyPacket(4, 2, sent, server), 47, SntpReplyCheck::tooShort},
      {"broadcast mode", ReplyPacket(5, 2, sent, server), 48, SntpReplyCheck::badMode},
      {"client mode", ReplyPacket(3, 2, sent, server), 48, SntpReplyCheck::badMode},
      {"kiss of death", ReplyPacket(4, 0, sent, server), 48, SntpReplyCheck::badStratum},
      {"stratum 16", ReplyPacket(4, 16, sent, server), 48, SntpReplyCheck::badStratum},
      {"zero transmit", ReplyPacket(4, 2, sent, 0), 48, SntpReplyCheck::zeroTransmit},
      {"other originate", ReplyPacket(4, 2, sent + 1, server), 48, SntpReplyCheck::wrongOriginate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSntpReply(c.packet.data(), c.size, sent), c.expected) << c.name;
  }
}

TEST(SntpPacket, OffsetAndDelay) {
  // Ours sends at 100, the server (2.5 s ahead) receives at 102.6 and answers
  // at 102.7, ours receives at 100.4: 0.2 s each way, 0.1 s at the server.
  const NtpTimestamp t1 = Ntp(100), t4 = Ntp(100) + kSecond * 4 / 10;
  // Multiplies before it divides, so the fractions lose less than one unit of 2^-32 s.
  const NtpTimestamp t2 = Ntp(102) + kSecond * 6 / 10, t3 = Ntp(102) + kSecond * 7 / 10;
  // The offset is the mean of the two differences: ((102.6 - 100) + (102.7 - 100.4)) / 2 = (2.6 +
  // 2.3) / 2 = 2.45.
  EXPECT_NEAR(SntpOffsetSec(t1, t2, t3, t4), 2.45, 1e-6);
  // The delay is the whole round trip less the server's own time: 0.4 - 0.1 = 0.3.
  EXPECT_NEAR(SntpDelaySec(t1, t2, t3, t4), 0.3, 1e-6);
}

class SntpClientTest : public ::testing::Test {
 protected:
  // Points the client at the local server's port; tests that run into the time-out pass a shorter
  // wait.
  SntpServer Server(int timeoutMs = 3000) const { return {"127.0.0.1", static_cast<std::uint16_t>(fake.port()), timeoutMs}; }

  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  FakeSntpServer fake;
  SntpClient client{clock};
};

TEST_F(SntpClientTest, MeasuresTheServersOffset) {
  for (double offset : {0.0, 0.4, -0.6, 3600.25}) {
    fake.setAnswer(FakeSntpAnswer::Offset(offset));
    const SntpResult r = client.query(Server());
    ASSERT_EQ(r.status, SntpStatus::ok) << offset;
    EXPECT_NEAR(r.offsetSec, offset, 1e-6);
    EXPECT_NEAR(r.delaySec, 0.0, 1e-6);  // the pinned clock does not move
  }
  const auto requests = fake.requests();
  // One request for each offset, so a query with a valid answer sends nothing twice.
  ASSERT_EQ(requests.size(), 4u);
  // The pinned clock makes the request predictable byte for byte.
  EXPECT_EQ(requests[0], BuildSntpRequest(ToNtpTimestamp(clock.nowUtc())));
}

TEST_F(SntpClientTest, RefusesInvalidReplies) {
  struct Case {
    const char* name;
    FakeSntpAnswer answer;
    SntpStatus status;
    SntpReplyCheck check;
  };
  const Case cases[] = {
      {"mode 5", FakeSntpAnswer::BadMode(5), SntpStatus::invalidReply, SntpReplyCheck::badMode},
      {"stratum 0", FakeSntpAnswer::BadStratum(0), SntpStatus::invalidReply, SntpReplyCheck::badStratum},
      {"stratum 16", FakeSntpAnswer::BadStratum(16), SntpStatus::invalidReply, SntpReplyCheck::badStratum},
      {"zero transmit", FakeSntpAnswer::ZeroTransmit(), SntpStatus::invalidReply, SntpReplyCheck::zeroTransmit},
      // Not an answer to our request: ignored, so the wait runs out.
      {"wrong originate", FakeSntpAnswer::WrongOriginate(), SntpStatus::timedOut, SntpReplyCheck::wrongOriginate},
  };
  for (const Case& c : cases) {
    fake.setAnswer(c.answer);
    const SntpResult r = client.query(Server(300));
    EXPECT_EQ(r.status, c.status) << c.name;
    // The check is kept even when the status is timedOut, so the last row still tells why the
    // packet that did arrive was ignored.
    EXPECT_EQ(r.check, c.check) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
  }
}

TEST_F(SntpClientTest, SilenceEndsAtTheTimeOut) {
  fake.setAnswer(FakeSntpAnswer::Silence());
  // Uses the steady clock, because the fixture's clock stands still and could not show the wait.
  const auto start = std::chrono::steady_clock::now();
  const SntpResult r = client.query(Server(200));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, SntpStatus::timedOut);
  EXPECT_EQ(fake.requestCount(), 1u);
  EXPECT_LT(waited, milliseconds(4000));  // nowhere near the production five seconds
}

TEST_F(SntpClientTest, ClosedPortAndMissingHostFail) {
  SntpServer closed = Server(2000);
  // Nothing listens on this port, and the system reports that on the local machine, so the result
  // is a receive failure and not a time-out.
  closed.port = static_cast<std::uint16_t>(ClosedLocalUdpPort());
  const SntpResult refused = client.query(closed);
  EXPECT_EQ(refused.status, SntpStatus::receiveFailed) << SntpStatusText(refused.status);

  SntpServer noHost = Server();
  // With no host name the query already fails at the lookup.
  noHost.host.clear();
  EXPECT_EQ(client.query(noHost).status, SntpStatus::resolveFailed);
}

TEST(SntpDefaults, PoolHostPort123FiveSeconds) {
  // Pins what a caller gets without setting anything; 123 is the standard NTP port.
  const SntpServer server;
  EXPECT_STREQ(server.host.c_str(), "pool.ntp.org");
  EXPECT_EQ(server.port, 123);
  EXPECT_EQ(server.timeoutMs, 5000);
}

}  // namespace
