// pellwin under a UDP flood: while a sender fills its UDP receive port as
// fast as it can, the replayed recording still comes out as SBS lines,
// statistics tick after statistics tick. A raw client takes every relayed
// datagram, as the relay would hand a flood on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "fixtures/temp_folder.h"
#include "../child_process.h"
#include "../start_stop_test_helpers.h"

namespace {

using namespace pellwin::start_stop_test;
namespace fs = std::filesystem;

// Sends small datagrams to 127.0.0.1:port from several threads until
// stopped.
class Flood {
 public:
  explicit Flood(quint16 port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int k = 0; k < kThreads; ++k) {
      threads_.emplace_back([this, to] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const char datagram[16] = "flood";
        while (!stop_)
          if (::sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof to) > 0)
            ++sent_;
        ::close(fd);
      });
    }
  }
  ~Flood() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  long sent() const { return sent_; }

 private:
  static constexpr int kThreads = 3;
  std::atomic<bool> stop_{false};
  std::atomic<long> sent_{0};
  std::vector<std::thread> threads_;
};

// A raw client that reads all it is sent, on a thread of its own: every
// datagram the receiver takes is relayed to it.
class RawReader {
 public:
  explicit RawReader(quint16 port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    thread_ = std::thread([this] {
      char buffer[65536];
      while (connected_ && ::recv(fd_, buffer, sizeof buffer, 0) > 0) {
      }
    });
  }
  ~RawReader() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  bool connected() const { return connected_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::thread thread_;
};

int LineCount(const QByteArray& bytes) { return static_cast<int>(bytes.count('\n')); }

TEST(PellwinUdpFlood, SbsLinesKeepComingDuringAFlood) {
  const fs::path home = MakeTempFolder("pellwin_flood");
  ASSERT_FALSE(home.empty());
  std::ofstream(home / "pellwin.ini") << "[sdr]\nlist=0\n";
  const std::uint32_t base = FreePortBase();
  ASSERT_NE(base, 0u);
  auto port = [base](std::uint32_t offset) { return static_cast<quint16>(base + offset); };

  QProcess child;
  ChildGuard guard{child};
  StartPellwin(child, home.string(), SampleFile(), {"-run", "-nonag", QString("-portbase=%1").arg(base)});
  ASSERT_TRUE(child.waitForStarted(5000));
  ASSERT_TRUE(WaitUntil([&] { return Listening(port(1)) && Listening(port(4)); }, 20000));

  QTcpSocket sbs;
  QByteArray sbsBytes;
  QObject::connect(&sbs, &QTcpSocket::readyRead, [&] { sbsBytes += sbs.readAll(); });
  sbs.connectToHost(QHostAddress::LocalHost, port(4));
  // The replay's aircraft are on the SBS client before the flood.
  ASSERT_TRUE(WaitUntil([&] { return LineCount(sbsBytes) >= 20; }, 20000)) << sbsBytes.size();

  {
    const RawReader raw(port(1));
    ASSERT_TRUE(raw.connected());
    const Flood flood(port(2));
    ASSERT_TRUE(WaitUntil([&] { return flood.sent() > 100000; }, 20000));
    // Lines of at least two more statistics ticks (2 s apart) arrive while
    // the flood goes on.
    const int before = LineCount(sbsBytes);
    const bool going = WaitUntil([&] { return LineCount(sbsBytes) >= before + 40; }, 30000);
    EXPECT_TRUE(going) << LineCount(sbsBytes) - before << " lines during " << flood.sent()
                       << " datagrams";
  }

  child.terminate();
  EXPECT_TRUE(child.waitForFinished(10000));
  fs::remove_all(home);
}

}  // namespace
