// pellwin from end to end: a synthetic recording of two aircraft, played by
// the replay device on both tuners into the real program, must come out on
// the SBS client (AIR, ID, MSG), the HTTP pages (plain and deflated) and the
// raw client (Beast frames).
#include <gtest/gtest.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/iq_synth.h"
#include "fixtures/temp_folder.h"
#include "../child_process.h"
#include "../raw_inflate.h"
#include "../start_stop_test_helpers.h"

namespace {

using namespace pellwin::start_stop_test;
namespace fs = std::filesystem;

constexpr std::uint32_t kKlm = 0x40621D;  // identification, position pair, velocity
constexpr std::uint32_t kDlh = 0x3C6586;  // identification and velocity, no position
constexpr std::size_t kBufferPairs = 1'024'000;
constexpr int kBuffers = 3;

// The ME field of an identification squitter (type code 4) for a callsign.
std::array<std::uint8_t, 7> IdentificationMe(const std::string& callsign) {
  static const std::string kChars =
      "#ABCDEFGHIJKLMNOPQRSTUVWXYZ##### ###############0123456789######";
  std::uint64_t bits = 4u << 3;  // type code 4, category 0
  for (std::size_t i = 0; i < 8; ++i) {
    char c = i < callsign.size() ? callsign[i] : ' ';
    bits = bits << 6 | kChars.find(c);
  }
  std::array<std::uint8_t, 7> me{};
  for (int i = 6; i >= 0; --i, bits >>= 8) me[static_cast<std::size_t>(i)] = bits & 0xFF;
  return me;
}

std::vector<SynthFrame> RecordedFrames() {
  const std::array<std::uint8_t, 7> velocity = {0x99, 0x44, 0x09, 0x94, 0x08, 0x38, 0x17};
  return {
      MakeSquitter(17, 5, kKlm, IdentificationMe("KLM1023")),
      MakeSquitter(17, 5, kKlm, {0x58, 0xC3, 0x82, 0xD6, 0x90, 0xC8, 0xAC}),  // even
      MakeSquitter(17, 5, kKlm, {0x58, 0xC3, 0x86, 0x43, 0x5C, 0xC4, 0x12}),  // odd
      MakeSquitter(17, 5, kKlm, velocity),
      MakeSquitter(17, 5, kDlh, IdentificationMe("DLH400")),
      MakeSquitter(17, 5, kDlh, velocity),
  };
}

// Three capture buffers: the first only noise, so that the clients, which
// connect once the ports are open, are there a second before the first
// frame ("AIR" is sent once per aircraft); the others with the frames
// repeated every 20,000 samples and none across a buffer's end.
bool WriteRecording(const fs::path& path) {
  IqSynth synth(kBufferPairs * kBuffers);
  synth.AddNoise(2, 1090);
  const auto frames = RecordedFrames();
  for (std::size_t b = 1; b < kBuffers; ++b) {
    for (std::size_t group = 0; group < 50; ++group) {
      std::size_t start = b * kBufferPairs + group * 20'000 + 1000;
      for (std::size_t k = 0; k < frames.size(); ++k) synth.PlaceModeS(frames[k], start + k * 600, 60);
    }
  }
  return synth.WriteFile(path.string());
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
    parts.push_back(text.substr(from, at - from));
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Lines without their LF; an empty text has no lines.
std::vector<std::string> Lines(const std::string& text) {
  auto lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

const std::string* LineOf(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines) {
    if (l.find(part) != std::string::npos) return &l;
  }
  return nullptr;
}

struct HttpAnswer {
  bool ok = false;
  std::string head;
  std::string body;
};

HttpAnswer Get(quint16 port, const std::string& target) {
  HttpAnswer answer;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(2000)) return answer;
  socket.write(QByteArray::fromStdString("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"));
  QByteArray all;
  QElapsedTimer timer;
  timer.start();
  while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 5000) {
    if (socket.waitForReadyRead(100)) all += socket.readAll();
  }
  all += socket.readAll();
  const auto end = all.indexOf("\r\n\r\n");
  if (end < 0) return answer;
  answer.head = all.left(end).toStdString();
  answer.body = all.mid(end + 4).toStdString();
  answer.ok = answer.head.rfind("HTTP/1.", 0) == 0 && answer.head.find(" 200 ") != std::string::npos;
  return answer;
}

// The Mode-S payloads of a Beast stream, as upper-case hex; false when the
// framing is broken.
bool BeastFrames(const QByteArray& stream, std::set<std::string>& frames, int& count) {
  int i = 0;
  const int n = static_cast<int>(stream.size());
  auto byte = [&](int k) { return static_cast<std::uint8_t>(stream[k]); };
  while (i < n) {
    if (byte(i) != 0x1A || i + 9 > n) return i + 9 > n && byte(i) == 0x1A;  // a cut last frame
    const char type = stream[i + 1];
    int length = type == '3' ? 14 : type == '2' ? 7 : type == '1' ? 2 : -1;
    if (length < 0) return false;
    for (int t = 2; t < 8; ++t) {
      if (byte(i + t) != 0xFF) return false;
    }
    if (byte(i + 8) == 0x1A) return false;  // the level never equals the marker
    int k = i + 9;
    QByteArray payload;
    while (payload.size() < length && k < n) {
      if (byte(k) == 0x1A) {
        if (k + 1 >= n) return true;
        if (byte(k + 1) != 0x1A) return false;
        ++k;
      }
      payload += stream[k++];
    }
    if (payload.size() < length) return true;
    frames.insert(payload.toHex().toUpper().toStdString());
    ++count;
    i = k;
  }
  return true;
}

std::string PeakResidentMemory(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return line;
  }
  return "VmHWM: unknown";
}

class PellwinEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    home_ = MakeTempFolder("pellwin_e2e");
    ASSERT_FALSE(home_.empty());
    ASSERT_TRUE(WriteRecording(home_ / "two-aircraft.iq"));
    std::ofstream(home_ / "pellwin.ini") << "[sdr]\nlist=0\n";
    base_ = FreePortBase();
    ASSERT_NE(base_, 0u);
  }
  void TearDown() override { fs::remove_all(home_); }

  void startChild(QProcess& child, const char* pace) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELLWIN_REPLAY_PACE", pace);
    StartPellwin(child, home_.string(), (home_ / "two-aircraft.iq").string(),
                 {"-run", "-nonag", "-http", QString("-portbase=%1").arg(base_)}, env);
  }
  quint16 port(std::uint32_t offset) const { return static_cast<quint16>(base_ + offset); }

  fs::path home_;
  std::uint32_t base_ = 0;
};

TEST_F(PellwinEndToEnd, TwoAircraftReachTheSbsRawAndHttpClients) {
  QProcess child;
  ChildGuard guard{child};
  startChild(child, "realtime");
  ASSERT_TRUE(child.waitForStarted(5000));

  // The clients connect as soon as START has opened the ports.
  ASSERT_TRUE(WaitUntil([&] { return Listening(port(1)) && Listening(port(4)); }, 15000));
  QTcpSocket raw, sbs;
  QByteArray rawBytes, sbsBytes;
  QObject::connect(&raw, &QTcpSocket::readyRead, [&] { rawBytes += raw.readAll(); });
  QObject::connect(&sbs, &QTcpSocket::readyRead, [&] { sbsBytes += sbs.readAll(); });
  sbs.connectToHost(QHostAddress::LocalHost, port(4));
  raw.connectToHost(QHostAddress::LocalHost, port(1));
  ASSERT_TRUE(WaitUntil([&] {
    return sbs.state() == QAbstractSocket::ConnectedState &&
           raw.state() == QAbstractSocket::ConnectedState;
  }));

  // The decode pass of the statistics tick sends the MSG lines.
  auto sbsLines = [&] { return Split(sbsBytes.toStdString(), '\n'); };
  auto hasLine = [&](const std::string& start, std::uint32_t address) {
    char icao[16];
    std::snprintf(icao, sizeof icao, ",%06X,", address);
    for (const auto& l : sbsLines()) {
      if (l.rfind(start, 0) == 0 && l.find(icao) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitUntil(
      [&] {
        return hasLine("MSG,3,", kKlm) && hasLine("MSG,4,", kKlm) && hasLine("MSG,1,", kDlh) &&
               hasLine("MSG,4,", kDlh);
      },
      10000))
      << sbsBytes.toStdString();
  for (std::uint32_t address : {kKlm, kDlh}) {
    EXPECT_TRUE(hasLine("AIR,", address)) << std::hex << address;
    EXPECT_TRUE(hasLine("ID,", address)) << std::hex << address;
    EXPECT_TRUE(hasLine("MSG,1,", address)) << std::hex << address;
  }
  EXPECT_FALSE(hasLine("MSG,3,", kDlh));
  for (const auto& l : sbsLines()) {
    if (l.empty()) continue;
    EXPECT_EQ(l.back(), '\r') << l;
  }
  const auto lines = sbsLines();
  EXPECT_NE(LineOf(lines, "KLM1023"), nullptr);
  EXPECT_NE(LineOf(lines, "DLH400"), nullptr);

  // Table pages: one line per aircraft with the pages' field counts.
  HttpAnswer table1 = Get(port(8), "/table1");
  ASSERT_TRUE(table1.ok) << table1.head;
  EXPECT_NE(table1.head.find("text/plain"), std::string::npos) << table1.head;
  auto rows = Lines(table1.body);
  ASSERT_EQ(rows.size(), 2u) << table1.body;
  for (const auto& row : rows) EXPECT_EQ(Split(row, ':').size(), 13u) << row;
  const std::string* klm = LineOf(rows, ":40621D:");
  const std::string* dlh = LineOf(rows, ":3C6586:");
  ASSERT_TRUE(klm && dlh) << table1.body;
  auto k = Split(*klm, ':');
  EXPECT_EQ(k[0], "KLM1023");
  // The odd frame is the newer of the pair: 52.26578 N, 3.93891 E.
  EXPECT_EQ(k[4], "52.26578") << *klm;
  EXPECT_EQ(k[5].rfind("3.93891", 0), 0u) << *klm;
  EXPECT_EQ(k[6], "F380");
  EXPECT_EQ(k[7], "183");
  EXPECT_EQ(k[8], "159");
  EXPECT_EQ(k[9], "-8");
  auto d = Split(*dlh, ':');
  EXPECT_EQ(d[0], "DLH400");
  EXPECT_EQ(d[4], "");  // no position
  EXPECT_EQ(d[5], "");

  HttpAnswer qbhoj0 = Get(port(8), "/qbhoj0");
  ASSERT_TRUE(qbhoj0.ok);
  rows = Lines(qbhoj0.body);
  ASSERT_EQ(rows.size(), 2u) << qbhoj0.body;
  for (const auto& row : rows) EXPECT_EQ(Split(row, ':').size(), 53u) << row;

  HttpAnswer table3 = Get(port(8), "/table3");
  ASSERT_TRUE(table3.ok);
  rows = Lines(table3.body);
  ASSERT_EQ(rows.size(), 2u) << table3.body;
  for (const auto& row : rows) EXPECT_EQ(Split(row, ':').size(), 8u) << row;

  // "?gzip=1": the same page as raw deflate. The page may change between two
  // requests (a statistics tick between them), so a few tries are allowed.
  bool same = false;
  for (int attempt = 0; attempt < 3 && !same; ++attempt) {
    HttpAnswer plain = Get(port(8), "/table1");
    HttpAnswer packed = Get(port(8), "/table1?gzip=1");
    ASSERT_TRUE(packed.ok);
    EXPECT_NE(packed.head.find("application/gzip"), std::string::npos) << packed.head;
    same = Inflate(packed.body) == plain.body;
  }
  EXPECT_TRUE(same);

  // Raw client: Beast frames of exactly the frames recorded.
  ASSERT_TRUE(WaitUntil([&] { return rawBytes.size() > 1000; }, 5000));
  std::set<std::string> seen;
  int count = 0;
  EXPECT_TRUE(BeastFrames(rawBytes, seen, count));
  std::set<std::string> recorded;
  for (const auto& f : RecordedFrames()) recorded.insert(f.hex());
  EXPECT_EQ(seen, recorded);
  EXPECT_GT(count, 100);

  // Resident memory with both tuners running, reported for the record.
  const std::string peak = PeakResidentMemory(child.processId());
  RecordProperty("pellwin_peak_rss", peak);
  std::printf("pellwin %s\n", peak.c_str());

  child.terminate();  // SIGTERM
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
}

}  // namespace
