#include "traffic/timecheck/sntp_time_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures/fake_sntp_server.h"

using namespace torvask;

namespace {

using Labels = std::vector<std::string>;

// Records what the check would set the clock to; never touches the real one.
struct RecordingTimeSetter : TimeSetter {
  bool setUtc(Clock::TimePoint utc) override {
    calls.push_back(utc);
    return succeed;
  }
  // Returned by setUtc after the call is recorded, so a refused set still counts as a call.
  bool succeed = true;
  std::vector<Clock::TimePoint> calls;
};

class TimeCheckTest : public ::testing::Test {
 protected:
  // Tests with a silent server pass a shorter timeout, since the check has to wait it out.
  TimeCheckResult Run(int timeoutMs = 3000) {
    // Labels start afresh on each run, so a loop can compare the whole list. The setter's calls
    // are not cleared here and add up over runs.
    labels.clear();
    const SntpServer server{"127.0.0.1", static_cast<std::uint16_t>(fake.port()), timeoutMs};
    return RunTimeCheck(client, server, clock, setter, [this](const std::string& s) { labels.push_back(s); });
  }
  // Seconds from the fake clock's present time to the time that was set. The result equals the
  // server's offset only while the fake clock stands still between the set and this read. A call
  // number that was not recorded makes at() throw.
  double SetOffsetSec(std::size_t call = 0) const {
    return std::chrono::duration<double>(setter.calls.at(call) - clock.nowUtc()).count();
  }

  // Must stay above the client, which is built from it: members are initialised in the order of
  // their declaration.
  FakeClock clock{UtcTimePoint(2026, 12, 17, 4, 30, 0)};
  FakeSntpServer fake;
  SntpClient client{clock};
  RecordingTimeSetter setter;
  Labels labels;
};

TEST_F(TimeCheckTest, WithinHalfASecondPassesAndLeavesTheClock) {
  // The limit is inclusive and holds for both signs: exactly 0.5 s still passes.
  for (double offset : {0.4, -0.4, 0.5, 0.0}) {
    fake.setAnswer(FakeSntpAnswer::Offset(offset));
    // The server lives through the whole loop, so only the difference tells the requests of this
    // run.
    const auto before = fake.requestCount();
    const TimeCheckResult r = Run();
    EXPECT_EQ(r.outcome, TimeCheckOutcome::passed) << offset;
    EXPECT_EQ(labels, Labels{"Time check passed"}) << offset;
    EXPECT_EQ(fake.requestCount() - before, 1u) << offset;
    EXPECT_FALSE(r.clockSetAttempted());
  }
  EXPECT_TRUE(setter.calls.empty());
}

TEST_F(TimeCheckTest, OffsetFoundSetsTheClockFromTheSecondAnswer) {
  // The second answer differs from the first, so the set time shows which was used.
  fake.setAnswers({FakeSntpAnswer::Offset(0.6), FakeSntpAnswer::Offset(0.75)});
  const TimeCheckResult r = Run();
  EXPECT_EQ(r.outcome, TimeCheckOutcome::adjusted);
  EXPECT_EQ(labels, (Labels{"Time offset found", "PC time adjusted"}));
  EXPECT_EQ(fake.requestCount(), 2u);
  ASSERT_EQ(setter.calls.size(), 1u);
  EXPECT_NEAR(SetOffsetSec(), 0.75, 1e-6);
  EXPECT_TRUE(r.clockSetAttempted());
}

// A negative offset moves the clock back: from 04:30:00 an offset of -3600 s gives 03:30:00.
TEST_F(TimeCheckTest, ClockBehindByAnHourIsSetBack) {
  fake.setAnswer(FakeSntpAnswer::Offset(-3600.0));
  EXPECT_EQ(Run().outcome, TimeCheckOutcome::adjusted);
  ASSERT_EQ(setter.calls.size(), 1u);
  EXPECT_NEAR(SetOffsetSec(), -3600.0, 1e-6);
}

TEST_F(TimeCheckTest, AdjustmentFailsWithoutAValidSecondAnswerOrTheRight) {
  struct Case {
    const char* name;
    FakeSntpAnswer second;
    bool setterSucceeds;
    // Expected calls to the setter: 0 when the second answer is rejected before the set, 1 when
    // the set itself is refused.
    std::size_t setCalls;
  };
  const Case cases[] = {
      {"second answer silent", FakeSntpAnswer::Silence(), true, 0},
      {"second answer stratum 0", FakeSntpAnswer::BadStratum(0), true, 0},
      {"second answer wrong originate", FakeSntpAnswer::WrongOriginate(), true, 0},
      {"no right to set the clock", FakeSntpAnswer::Offset(0.6), false, 1},
  };
  for (const Case& c : cases) {
    setter.calls.clear();
    setter.succeed = c.setterSucceeds;
    // The first answer is past the limit in each case, so the run gets as far as the second
    // request.
    fake.setAnswers({FakeSntpAnswer::Offset(-0.6), c.second});
    const TimeCheckResult r = Run(300);
    EXPECT_EQ(r.outcome, TimeCheckOutcome::adjustmentFailed) << c.name;
    EXPECT_EQ(labels, (Labels{"Time offset found", "Time adjustment failed"})) << c.name;
    EXPECT_EQ(setter.calls.size(), c.setCalls) << c.name;
  }
}

TEST_F(TimeCheckTest, NoValidFirstAnswerFails) {
  // Strata 0 and 16 lie just outside the valid 1 to 15, and mode 3 marks a client's request, not a
  // server's reply.
  const FakeSntpAnswer answers[] = {FakeSntpAnswer::BadMode(3),     FakeSntpAnswer::BadStratum(0),
                                    FakeSntpAnswer::BadStratum(16), FakeSntpAnswer::ZeroTransmit(),
                                    FakeSntpAnswer::WrongOriginate(), FakeSntpAnswer::Silence()};
  for (const FakeSntpAnswer& answer : answers) {
    fake.setAnswer(answer);
    const auto before = fake.requestCount();
    const TimeCheckResult r = Run(300);
    EXPECT_EQ(r.outcome, TimeCheckOutcome::failed) << static_cast<int>(answer.kind);
    EXPECT_EQ(labels, Labels{"Time check failed"});
    EXPECT_EQ(fake.requestCount() - before, 1u);  // no second question
  }
  EXPECT_TRUE(setter.calls.empty());
}

TEST(TimeCheckTexts, StatusAndLabels) {
  EXPECT_EQ(TimeCheckStatusText("pool.ntp.org"), "Checking time... pool.ntp.org");
  SntpResult r;
  r.status = SntpStatus::ok;
  r.offsetSec = 0.5001;
  EXPECT_EQ(FirstAnswerOutcome(r), TimeCheckOutcome::adjusted);
  r.offsetSec = -0.5;
  EXPECT_EQ(FirstAnswerOutcome(r), TimeCheckOutcome::passed);
  // The offset is still -0.5, which would pass, so this shows that the status decides first.
  r.status = SntpStatus::timedOut;
  EXPECT_EQ(FirstAnswerOutcome(r), TimeCheckOutcome::failed);
}

}  // namespace
