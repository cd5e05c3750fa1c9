/*
 * Runs ReceiverSession through start and stop on a replay device, with real sockets on the
 * loopback address. Each test builds its session with make(), adjusts a StartRequest if needed,
 * and then checks three things: the returned StartOutcome, the lines the session logged, and the
 * ports and readers left behind. After a refused start the raw port must read 0, which shows that
 * nothing stays open on it.
 */
#include "receiver/pipeline/start_stop.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <atomic>

#include "receiver/device/rtlsdr_device.h"
#include "../start_stop_test_helpers.h"

using namespace pellwin;

namespace {

using namespace start_stop_test;

// Holds what the tests share: a free port base, the session and its log. SetUp does not build the
// session, so a test must call make() before it touches session_.
class Session : public testing::Test {
 protected:
  void SetUp() override {
    base_ = FreePortBase();
    ASSERT_NE(base_, 0u);
  }

  // A session on the replay device; the device is kept for look-ups.
  void make(ReplayOptions options = ReplayOf()) {
    auto device = std::make_unique<ReplayDevice>(std::move(options));
    // Taken before the move below, which hands the device over to the session; the pointer is good
    // only while that session lives.
    replay_ = device.get();
    session_ = std::make_unique<ReceiverSession>(
        std::move(device), QHostAddress::LocalHost,
        [this](const std::string& line) { log_.push_back(line); });
    // Reports every driver library as present, so the tests do not depend on what is installed on
    // the machine.
    session_->setLibraryCheck([](const char*) { return true; });
  }

  StartRequest request() const {
    StartRequest r;
    r.switches.portbase = base_;
    r.udpHost = "127.0.0.1";
    r.udpPortText = "31012";
    return r;
  }

  bool logged(const std::string& line) const { return Contains(log_, line); }

  // 0 means that no free base was found, and SetUp then fails the test.
  std::uint32_t base_ = 0;
  ReplayDevice* replay_ = nullptr;
  std::unique_ptr<ReceiverSession> session_;
  std::vector<std::string> log_;
};

TEST_F(Session, StartOpensThePortsOfThePortbaseAndBothReaders) {
  make();
  StartOutcome out = session_->start(request());
  ASSERT_TRUE(out.ok) << out.errorBox;
  EXPECT_EQ(session_->services().rawPort(), base_ + 1);
  EXPECT_EQ(session_->services().udpReceivePort(), base_ + 2);
  EXPECT_EQ(session_->services().sbsPort(), base_ + 4);
  EXPECT_EQ(out.portStatus, "TCP Port: " + std::to_string(base_ + 1));
  EXPECT_TRUE(logged("2 RTLSDR device(s) found."));
  EXPECT_TRUE(logged("Portbase override active: " + std::to_string(base_)));
  EXPECT_TRUE(logged("TCP server port opened: " + std::to_string(base_ + 1)));
  EXPECT_TRUE(logged("UDP receiver port opened: " + std::to_string(base_ + 2)));
  EXPECT_TRUE(logged("Port 30003 type TCP server opened: " + std::to_string(base_ + 4)));
  EXPECT_TRUE(logged("UDP target is: 127.0.0.1:31012"));
  EXPECT_TRUE(logged("A: Freq set: \"1090000000 Hz\""));
  EXPECT_TRUE(logged("B: Buffer cleared"));
  EXPECT_TRUE(out.tuners[kTunerA].tuned && out.tuners[kTunerB].tuned);
  // rfind from position 0 matches only at the start, so the text after the tuner type is left
  // open.
  EXPECT_EQ(out.tuners[kTunerA].header.rfind("Tuner A - R820T - ", 0), 0u);
  // 24.0 dB is not in the R820T list: the middle entry is chosen.
  EXPECT_EQ(out.tuners[kTunerA].gainEntry, 13);
  EXPECT_DOUBLE_EQ(out.tuners[kTunerA].gainDb, 22.9);
  EXPECT_TRUE(session_->readerRunning(kTunerA) && session_->readerRunning(kTunerB));

  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 1));
  EXPECT_TRUE(WaitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  // The kernel can complete the connection before the session has accepted it, so a connected
  // client alone does not prove that the raw slot is taken.
  EXPECT_TRUE(WaitUntil([&] { return session_->services().hasRawClient(); }));
}

TEST_F(Session, StartEndsUnlessExactlyTwoDevices) {
  make(ReplayOf(1));
  StartOutcome out = session_->start(request());
  EXPECT_FALSE(out.ok);
  EXPECT_TRUE(logged("1 RTLSDR device(s) found."));
  EXPECT_TRUE(logged("ABORT: needs exactly 2 RTLSDR devices connected."));
  EXPECT_EQ(session_->services().rawPort(), 0);
  EXPECT_FALSE(session_->started());
}

// Only the USB library is reported missing. The absent device count line shows that start gives up
// before it gets as far as counting devices.
TEST_F(Session, MissingDriverLibraryEndsStart) {
  make();
  session_->setLibraryCheck([](const char* name) { return std::string(name) != kUsbLibrary; });
  EXPECT_FALSE(session_->start(request()).ok);
  EXPECT_TRUE(logged("Cannot find libusb-1.0.dll."));
  EXPECT_FALSE(logged("2 RTLSDR device(s) found."));
}

// The blocker holds the SBS port, base_ + 4, which start reaches after the raw port is already
// open. The second start runs on the same session and can succeed only if the first one gave back
// what it had taken.
TEST_F(Session, FailedStartGivesBackPortsAndDevicesSoStartCanRunAgain) {
  make();
  auto blocker = std::make_unique<QTcpServer>();
  ASSERT_TRUE(blocker->listen(QHostAddress::LocalHost, static_cast<quint16>(base_ + 4)));
  StartOutcome out = session_->start(request());
  EXPECT_FALSE(out.ok);
  EXPECT_FALSE(out.errorBox.empty());
  EXPECT_EQ(session_->services().rawPort(), 0);  // the raw port opened first is closed again

  blocker.reset();
  out = session_->start(request());
  EXPECT_TRUE(out.ok) << out.errorBox;
  EXPECT_EQ(session_->services().sbsPort(), base_ + 4);
}

TEST_F(Session, PortsAboveTheLimitAreRefused) {
  make();
  StartRequest r = request();
  // The raw port would still fit at 65531, but the plan ends at 65530 + 8 = 65538, so the whole
  // start is refused.
  r.switches.portbase = 65530;
  StartOutcome out = session_->start(r);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(session_->services().rawPort(), 0);
  // back() on an empty vector is undefined, so the test has to end here if nothing was logged.
  ASSERT_FALSE(log_.empty());
  EXPECT_NE(log_.back().find("above 65535"), std::string::npos) << log_.back();
}

// The first row moves 31002 to 31012 although portbase puts the real receive port at base_ + 2:
// the comparison uses the default port of the device, not the moved one. In the last row udptarget
// replaces the empty dialog text, so the error is about 65534 + 2 = 65536 and not about an invalid
// number.
TEST_F(Session, UdpTargetPort) {
  const struct {
    const char* dialogPort;
    std::uint32_t udptarget;
    bool ok;
    // Text the dialog should show afterwards; nullopt when its port is used as typed or the start
    // is refused.
    std::optional<std::string> writtenBack;
    const char* line;
  } cases[] = {
      {"31002", 0, true, "31012", "UDP target port changed!"},
      {"40000", 0, true, std::nullopt, "UDP target is: 127.0.0.1:40000"},
      {"40000", 5000, true, "5002", "UDP target is: 127.0.0.1:5002"},
      {"abc", 0, false, std::nullopt, nullptr},
      {"70000", 0, false, std::nullopt, "UDP target port 70000 is above 65535."},
      {"", 65534, false, std::nullopt, "UDP target port 65536 is above 65535."},
  };
  for (const auto& c : cases) {
    // The log is shared by all rows, so a line from an earlier row could otherwise satisfy this
    // one.
    log_.clear();
    make();
    StartRequest r = request();
    r.udpPortText = c.dialogPort;
    r.switches.udptarget = c.udptarget;
    StartOutcome out = session_->start(r);
    EXPECT_EQ(out.ok, c.ok) << c.dialogPort;
    EXPECT_EQ(out.udpPortText, c.writtenBack) << c.dialogPort;
    if (c.line) {
      EXPECT_TRUE(logged(c.line)) << c.dialogPort << ": " << c.line;
    }
    if (!c.ok) {
      EXPECT_EQ(session_->services().rawPort(), 0) << c.dialogPort;
    }
    if (std::string(c.dialogPort) == "abc") {
      EXPECT_EQ(out.errorBox, "'abc' is not a valid integer value");
    }
    session_.reset();
  }
}

// The device's limit of 1000000000 Hz lies below the 1090000000 Hz that start sets. A tuner that
// cannot be tuned does not fail the start; it shows only in its tuned flag and in the log.
TEST_F(Session, FrequencyOutsideTheTunerRangeShowsAsFailed) {
  ReplayOptions o = ReplayOf();
  o.maxFreqHz = 1'000'000'000;
  make(o);
  StartOutcome out = session_->start(request());
  ASSERT_TRUE(out.ok);
  EXPECT_FALSE(out.tuners[kTunerA].tuned);
  EXPECT_TRUE(logged("A: Cannot set freq:-1"));
}

TEST_F(Session, FilledBuffersReachTheDemodulatorAndStopJoinsTheReaders) {
  make();
  // Atomic, so the counts hold whichever thread calls the hook.
  std::atomic<int> buffers[2] = {0, 0};
  // The hook refers to the local counters, so the session must be stopped before this test
  // returns.
  session_->setDemodulateHook([&](TunerId id, const std::uint8_t* samples, std::size_t length) {
    EXPECT_NE(samples, nullptr);
    EXPECT_EQ(length, CaptureRing::kBufferSize);
    ++buffers[id];
  });
  ASSERT_TRUE(session_->start(request()).ok);
  EXPECT_TRUE(WaitUntil([&] { return buffers[0] > 0 && buffers[1] > 0; }));

  session_->stop();
  EXPECT_FALSE(session_->started());
  EXPECT_FALSE(session_->readerRunning(kTunerA));
  EXPECT_FALSE(session_->readerRunning(kTunerB));
  EXPECT_FALSE(session_->decoderTimer(kTunerA).isActive());
  // Counted after stop() has returned. A buffer still handed over during Settle() would raise the
  // sum above this value.
  int seen = buffers[0] + buffers[1];
  Settle();
  EXPECT_EQ(buffers[0] + buffers[1], seen);
}

}  // namespace
