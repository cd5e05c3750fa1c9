// The receiver without any window: what its parts hand each other.
#include "receiver/pipeline/receiver.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <filesystem>

#include "fixtures/temp_folder.h"
#include "../frame_builders.h"
#include "../start_stop_test_helpers.h"
#include "receiver/table/decode_pass.h"

using namespace pellwin;

namespace {

using namespace start_stop_test;
namespace fs = std::filesystem;

// The sockets and timers need an event loop, but no window may exist here.
class CoreApplication : public testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "receiver_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] testing::Environment* const kCoreApplication =
    testing::AddGlobalTestEnvironment(new CoreApplication);

// Identification squitter of 4840D6.
const Frame kIdent = Hex("8D4840D6202CC371C32CE0576098");

class ReceiverTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pellwin_receiver");
    ASSERT_FALSE(folder_.empty());
    base_ = FreePortBase();
    ASSERT_NE(base_, 0u);
    receiver_ = std::make_unique<Receiver>(std::make_unique<ReplayDevice>(ReplayOf()),
                                           QHostAddress::LocalHost, ReceiverSwitches{}, folder_,
                                           clock_);
    receiver_->session().setLibraryCheck([](const char*) { return true; });
  }
  void TearDown() override {
    receiver_.reset();  // still started: the readers must stop first
    fs::remove_all(folder_);
  }

  StartOutcome start(bool http) {
    StartRequest r;
    r.switches.portbase = base_;
    r.switches.http = http;
    r.udpHost = "127.0.0.1";
    r.udpPortText = "31012";
    return receiver_->session().start(r);
  }
  std::uint16_t httpPort() const { return static_cast<std::uint16_t>(base_ + 8); }
  bool listed(const std::string& line) const {
    const auto& lines = receiver_->list().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const ListEntry& e) { return e.text == line; });
  }

  // An SBS client on the receiver's port, once the table's sinks see it.
  void connectSbs() {
    QObject::connect(&sbs_, &QTcpSocket::readyRead, [this] { sbsBytes_ += sbs_.readAll().toStdString(); });
    sbs_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 4));
    ASSERT_TRUE(WaitUntil([&] { return receiver_->flightTable().sinks().AnySbsClient(); }));
  }
  // Files frames of confirmed aircraft at the entry and runs the decode pass.
  void decode(std::initializer_list<Frame> frames) {
    FrameEntry& entry = receiver_->frameEntry();
    entry.BeginBuffer(Tuner::A);
    for (const Frame& f : frames) ASSERT_EQ(entry.ModeSFrame(Tuner::A, f.data(), 1000, 80), FrameFate::Output);
    DecodePass(receiver_->flightTable());
  }
  // The SBS lines received so far that begin with a kind and name the address.
  std::vector<std::string> sbsLines(const std::string& kind, const std::string& icao) const {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = sbsBytes_.find('\n', from)) != std::string::npos; from = end + 1) {
      const std::string line = sbsBytes_.substr(from, end - from);
      if (line.rfind(kind, 0) == 0 && line.find("," + icao + ",") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  fs::path folder_;
  std::uint32_t base_ = 0;
  QTcpSocket sbs_;
  std::string sbsBytes_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  std::unique_ptr<Receiver> receiver_;
};

TEST_F(ReceiverTest, AFrameAtTheEntryIsOnTheHttpPageOfTheTable) {
  ASSERT_TRUE(start(true).ok);
  // Without a log hook the session's lines land in the list.
  EXPECT_TRUE(listed("HTTP server port opened: " + std::to_string(httpPort())));
  ASSERT_TRUE(receiver_->httpServer().active());

  FrameEntry& entry = receiver_->frameEntry();
  entry.BeginBuffer(Tuner::A);
  EXPECT_EQ(entry.ModeSFrame(Tuner::A, kIdent.data(), 1000, 80), FrameFate::Output);
  FlightTable& table = receiver_->flightTable();
  int index = -1;
  ASSERT_TRUE(table.FindFlightByIcao(0x4840D6, index, table.highest(), 30));

  // On the receiver's listening address.
  httplib::Client client("127.0.0.1", httpPort());
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  auto page = client.Get("/table1");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("4840D6"), std::string::npos) << page->body;
}

TEST_F(ReceiverTest, AnHttpPortInUseGoesToTheLogHookAndStartGoesOn) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, httpPort()));
  std::vector<std::string> log;
  receiver_->setLog([&](const std::string& line) { log.push_back(line); });

  EXPECT_TRUE(start(true).ok);
  EXPECT_FALSE(receiver_->httpServer().active());
  EXPECT_TRUE(
      Contains(log, "HTTP server cannot listen on 127.0.0.1:" + std::to_string(httpPort())));
  EXPECT_TRUE(Contains(log, "TCP server port opened: " + std::to_string(base_ + 1)));
  EXPECT_FALSE(listed("TCP server port opened: " + std::to_string(base_ + 1)));
}

TEST_F(ReceiverTest, CaptureBuffersRunThroughTheDemodulatorsIntoTheTableAndTheTick) {
  int runs = 0;
  receiver_->setDemodulated([&] { ++runs; });
  // What the window sets from its mode buttons and a tuned frequency.
  for (Tuner t : {Tuner::A, Tuner::B}) {
    receiver_->demodulators().SetModes(t, true, false);
    receiver_->demodulators().FrequencySet(t, kModeSFrequencyHz);
  }
  ASSERT_TRUE(start(false).ok);
  ASSERT_TRUE(WaitUntil([&] {
    return receiver_->frameEntry().acceptedCount(Tuner::A) > 0 &&
           receiver_->frameEntry().acceptedCount(Tuner::B) > 0;
  }));
  EXPECT_GT(runs, 0);
  // The frame lines go into the receiver's list (the last run's are its last lines).
  const auto& lines = receiver_->list().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text.substr(1, 1), "*") << lines.back().text;

  // The tick reads the same demodulators' noise and the same table.
  StatisticsInput in;
  in.listDown = false;  // the aircraft list instead of the frame lines
  const StatisticsOutput out = receiver_->statistics().Tick(in);
  ASSERT_TRUE(out.panel2);
  EXPECT_EQ(out.panel2->rfind("THR: ", 0), 0u);
  ASSERT_TRUE(out.panel4);
  EXPECT_NE(*out.panel4, "A/C: 0");
}

// An air-air reply without an altitude code sends nothing; the next one, with
// FL240, its altitude line, and that is the only one the client gets.
TEST_F(ReceiverTest, SbsClientGetsAltitudeLinesOnlyFromAirAirRepliesWithAnAltitude) {
  ASSERT_TRUE(start(false).ok);
  connectSbs();
  auto airAir = [](std::uint32_t altitudeCode) {
    Frame f{};
    SetBits(f, 20, 32, altitudeCode);
    return SealShort(f, 0x4840D6);
  };
  decode({kIdent, airAir(0)});
  decode({airAir(0xF98)});  // 25-ft code of 24000 ft
  ASSERT_TRUE(WaitUntil([&] { return !sbsLines("MSG,7,", "4840D6").empty(); })) << sbsBytes_;
  const auto lines = sbsLines("MSG,7,", "4840D6");
  ASSERT_EQ(lines.size(), 1u) << sbsBytes_;
  EXPECT_NE(lines[0].find(",,24000,"), std::string::npos) << lines[0];
}

// A home position typed on the other side of the world but not in use keeps
// no aircraft from its position.
TEST_F(ReceiverTest, SbsClientGetsPositionsFarFromAHomeNotInUse) {
  receiver_->flightTable().home = {-33.9, 151.2, false};
  ASSERT_TRUE(start(false).ok);
  connectSbs();
  decode({Hex("8D40621D58C382D690C8AC2863A7"), Hex("8D40621D58C386435CC412692AD6")});
  ASSERT_TRUE(WaitUntil([&] { return !sbsLines("MSG,3,", "40621D").empty(); })) << sbsBytes_;
  EXPECT_NE(sbsLines("MSG,3,", "40621D")[0].find(",52.2"), std::string::npos) << sbsBytes_;
  EXPECT_EQ(receiver_->flightTable().cprRejected, 0u);
}

}  // namespace
