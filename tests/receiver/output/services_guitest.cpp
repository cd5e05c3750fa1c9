#include "receiver/output/services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "receiver/output/port_plan.h"

using namespace pellwin;

namespace {

const QHostAddress kLoopback = QHostAddress::LocalHost;

// Runs the event loop until the condition holds; false after a generous
// bound, so a fault fails the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& condition, int limitMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// Lets pending socket traffic arrive (for checks that something did NOT happen).
void Settle() {
  for (int i = 0; i < 30; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

struct Client {
  std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
  QByteArray received;
  explicit Client(std::uint16_t port) {
    QObject::connect(socket.get(), &QTcpSocket::readyRead,
                     [this] { received += socket->readAll(); });
    socket->connectToHost(kLoopback, port);
  }
  bool connected() { return WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }); }
};

class Services : public testing::Test {
 protected:
  void SetUp() override {
    services = std::make_unique<ReceiverServices>(kLoopback);
    QObject::connect(services.get(), &ReceiverServices::rawClientChanged,
                     [this](bool held) { rawLed.push_back(held); });
    QObject::connect(services.get(), &ReceiverServices::sbsClientsChanged,
                     [this](bool any) { sbsLed.push_back(any); });
    QObject::connect(services.get(), &ReceiverServices::udpTraffic, [this] { ++udpTraffic; });
    QObject::connect(services.get(), &ReceiverServices::sendUdpChanged,
                     [this](bool down) { sendUdpLed.push_back(down); });
    std::string error;
    ASSERT_TRUE(services->openRawAndUdp(0, 0, error)) << error;
    ASSERT_TRUE(services->openSbs(0, error)) << error;
  }

  void sendRaw(const char* text) {
    services->sendRaw(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
  }

  std::unique_ptr<ReceiverServices> services;
  std::vector<bool> rawLed, sbsLed, sendUdpLed;
  int udpTraffic = 0;
};

TEST_F(Services, NewestRawClientTakesOverAndKeepsItWhenTheFirstLeaves) {
  Client first(services->rawPort());
  ASSERT_TRUE(first.connected());
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  sendRaw("one");
  ASSERT_TRUE(WaitUntil([&] { return first.received == "one"; }));

  Client second(services->rawPort());
  ASSERT_TRUE(WaitUntil([&] { return rawLed.size() == 2; }));
  sendRaw("two");
  ASSERT_TRUE(WaitUntil([&] { return second.received == "two"; }));

  first.socket->disconnectFromHost();
  Settle();
  EXPECT_TRUE(services->hasRawClient());
  sendRaw("three");
  ASSERT_TRUE(WaitUntil([&] { return second.received == "twothree"; }));
  EXPECT_EQ(first.received, "one");
  EXPECT_EQ(rawLed, (std::vector<bool>{true, true}));

  second.socket->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return !services->hasRawClient(); }));
  EXPECT_EQ(rawLed.back(), false);
}

TEST_F(Services, FiveSbsSlotsAndASixthClientThatGetsNothing) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 6; ++i) {
    clients.push_back(std::make_unique<Client>(services->sbsPort()));
    ASSERT_TRUE(clients.back()->connected());
    Settle();  // keep the connection order
  }
  services->sendToSbsClients("MSG,1\r\n");
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(WaitUntil([&] { return clients[i]->received == "MSG,1\r\n"; })) << "slot " << i;
  }
  Settle();
  EXPECT_EQ(clients[5]->received, "");
  EXPECT_EQ(clients[5]->socket->state(), QAbstractSocket::ConnectedState);

  // A freed slot stays free for the next new client, not the waiting sixth.
  clients[2]->socket->disconnectFromHost();
  Settle();
  services->sendToSbsClients("MSG,2\r\n");
  ASSERT_TRUE(WaitUntil([&] { return clients[0]->received.endsWith("MSG,2\r\n"); }));
  Settle();
  EXPECT_EQ(clients[5]->received, "");
  Client late(services->sbsPort());
  ASSERT_TRUE(late.connected());
  Settle();
  services->sendToSbsClients("MSG,3\r\n");
  ASSERT_TRUE(WaitUntil([&] { return late.received == "MSG,3\r\n"; }));

  EXPECT_TRUE(services->anySbsClient());
  for (int i : {0, 1, 3, 4}) clients[i]->socket->disconnectFromHost();
  late.socket->disconnectFromHost();
  ASSERT_TRUE(WaitUntil([&] { return !services->anySbsClient(); }));
  EXPECT_EQ(sbsLed.front(), true);
  EXPECT_EQ(sbsLed.back(), false);
  EXPECT_EQ(std::count(sbsLed.begin(), sbsLed.end(), false), 1) << "off only when the last slot frees";
}

TEST_F(Services, UdpDatagramsAreRelayedToTheRawClientOnlyWhileSendUdpIsUp) {
  QUdpSocket sender;
  auto sendDatagram = [&](const QByteArray& bytes) {
    sender.writeDatagram(bytes, kLoopback, services->udpReceivePort());
  };
  // No raw client: dropped, but the UDP light still goes on.
  sendDatagram("lost");
  ASSERT_TRUE(WaitUntil([&] { return udpTraffic == 1; }));

  Client raw(services->rawPort());
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  sendDatagram(QByteArray("\x1a\x33\x00\x01", 4));
  ASSERT_TRUE(WaitUntil([&] { return raw.received.size() == 4; }));
  EXPECT_EQ(raw.received, QByteArray("\x1a\x33\x00\x01", 4));
  EXPECT_EQ(udpTraffic, 2);

  services->setSendUdp(true);
  sendDatagram("dropped");
  Settle();
  EXPECT_EQ(raw.received.size(), 4);
  EXPECT_EQ(udpTraffic, 2) << "no light while Send UDP is down";
}

// A burst waiting in the socket at one wake-up: its first datagrams are
// relayed, the rest thrown away and counted.
TEST_F(Services, AWakeUpRelaysABoundedShareOfTheWaitingDatagrams) {
  Client raw(services->rawPort());
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  for (QUdpSocket* udp : services->findChildren<QUdpSocket*>())
    udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 << 20);
  QUdpSocket sender;
  const int burst = ReceiverServices::kRelayedPerWake + 36;
  for (int i = 0; i < burst; ++i)
    ASSERT_EQ(sender.writeDatagram(QByteArray(4, static_cast<char>(i)), kLoopback,
                                   services->udpReceivePort()),
              4);
  ASSERT_TRUE(WaitUntil([&] { return services->droppedDatagrams() > 0; }));
  Settle();
  EXPECT_EQ(raw.received.size(), 4 * ReceiverServices::kRelayedPerWake);
  EXPECT_EQ(services->droppedDatagrams(), 36u);
  EXPECT_EQ(udpTraffic, ReceiverServices::kRelayedPerWake);
}

TEST_F(Services, FramesGoToTheUdpTargetOnlyWhileSendUdpIsDown) {
  QUdpSocket target;
  ASSERT_TRUE(target.bind(kLoopback, 0));
  ASSERT_TRUE(services->setUdpTarget("127.0.0.1", target.localPort()));
  const std::uint8_t frame[] = {0x1a, 0x32, 1, 2, 3};
  services->sendUdpFrame(frame, sizeof frame);
  Settle();
  EXPECT_FALSE(target.hasPendingDatagrams());
  EXPECT_EQ(udpTraffic, 0);

  services->setSendUdp(true);
  services->sendUdpFrame(frame, sizeof frame);
  ASSERT_TRUE(WaitUntil([&] { return target.hasPendingDatagrams(); }));
  EXPECT_EQ(target.receiveDatagram().data(), QByteArray(reinterpret_cast<const char*>(frame), 5));
  EXPECT_EQ(udpTraffic, 1);

  services->setSendUdp(false);
  services->sendUdpFrame(frame, sizeof frame);
  Settle();
  EXPECT_FALSE(target.hasPendingDatagrams());
  EXPECT_EQ(sendUdpLed, (std::vector<bool>{true, false}));
}

// A plain socket with a small receive buffer that is never read.
int StalledClient(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(Services, ClientThatStopsReadingIsDisconnected) {
  int fd = StalledClient(services->rawPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  std::vector<std::uint8_t> frame(4096, 0x55);
  // Far more than the bound plus what the kernel buffers hold.
  bool dropped = WaitUntil([&] {
    for (int i = 0; i < 64 && services->hasRawClient(); ++i) services->sendRaw(frame.data(), frame.size());
    return !services->hasRawClient();
  }, 20000);
  ::close(fd);
  EXPECT_TRUE(dropped);
  EXPECT_EQ(rawLed, (std::vector<bool>{true, false}));
}

// Writing to a client that has gone away must not kill the process.
TEST_F(Services, WritingToAClosedClientRaisesNoSignal) {
  int fd = StalledClient(services->sbsPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WaitUntil([&] { return services->anySbsClient(); }));
  ::close(fd);
  for (int i = 0; i < 200 && services->anySbsClient(); ++i) {
    services->sendToSbsClients("MSG,8,1,1,ABCDEF,1\r\n");
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  EXPECT_TRUE(WaitUntil([&] { return !services->anySbsClient(); }));
}

TEST_F(Services, ClientDataIsIgnored) {
  Client raw(services->rawPort());
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  raw.socket->write(QByteArray(200000, 'x'));
  Settle();
  sendRaw("frame");
  ASSERT_TRUE(WaitUntil([&] { return raw.received == "frame"; }));
}

// A plain client of a port; -1 when it cannot connect.
int PlainClient(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True once the server has closed the connection (end of stream).
bool ClosedByServer(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

TEST_F(Services, ClientsBeyondTheBoundOfAPortAreClosed) {
  std::vector<int> held;
  for (int i = 0; i < ReceiverServices::kMaxClientsPerPort; ++i) {
    held.push_back(PlainClient(services->sbsPort()));
    ASSERT_GE(held.back(), 0);
  }
  ASSERT_TRUE(WaitUntil([&] { return sbsLed.size() == ReceiverServices::kSbsSlots; }));
  Settle();
  const int extra = PlainClient(services->sbsPort());
  ASSERT_GE(extra, 0);
  EXPECT_TRUE(WaitUntil([&] { return ClosedByServer(extra); }));
  // Those held stay connected, and a freed place takes a new client.
  for (int fd : held) EXPECT_FALSE(ClosedByServer(fd));
  ::close(held.back());
  held.pop_back();
  Settle();
  const int next = PlainClient(services->sbsPort());
  Settle();
  EXPECT_FALSE(ClosedByServer(next));
  for (int fd : held) ::close(fd);
  ::close(extra);
  ::close(next);
}

// The relay of a burst of large datagrams is handed to the kernel as it
// goes, so a client that reads at full speed is never taken for one that
// has stopped reading. The burst waits in the receiver's socket (made large
// enough to hold it) and is relayed in one go.
TEST_F(Services, ABurstOfLargeDatagramsKeepsAClientThatReads) {
  const int fd = PlainClient(services->rawPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  std::atomic<bool> stop{false}, closed{false};
  std::atomic<long> received{0};
  std::thread reader([&] {
    std::vector<char> buffer(1 << 16);
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) {
        closed = true;
        return;
      }
      received += n;
    }
  });
  for (QUdpSocket* udp : services->findChildren<QUdpSocket*>())
    udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 << 20);
  QUdpSocket sender;
  const QByteArray datagram(65000, 'x');
  int sent = 0;
  for (int i = 0; i < 40; ++i)
    if (sender.writeDatagram(datagram, kLoopback, services->udpReceivePort()) == datagram.size()) ++sent;
  ASSERT_GT(sent * datagram.size(), 2 * ReceiverServices::kMaxPendingBytes);
  const bool relayed = WaitUntil([&] { return received.load() >= 20 * datagram.size() || closed.load(); });
  Settle();
  EXPECT_TRUE(relayed);
  EXPECT_TRUE(services->hasRawClient());
  EXPECT_EQ(rawLed, (std::vector<bool>{true}));
  EXPECT_FALSE(closed.load());
  stop = true;
  reader.join();
  ::close(fd);
}

// At the process's descriptor limit a new client cannot be taken in: it is
// closed at once instead of waiting in the queue (where it would wake the
// event loop again and again), and clients are taken again once descriptors
// are free.
TEST_F(Services, AtTheDescriptorLimitNewClientsAreClosed) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                  std::filesystem::directory_iterator());
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(open + 64);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> filler;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) filler.push_back(fd);
  ::close(filler.back());  // room for the client's own socket only
  filler.pop_back();
  const int client = PlainClient(services->rawPort());
  const bool closed = client >= 0 && WaitUntil([&] { return ClosedByServer(client); });
  const bool taken = services->hasRawClient();
  for (int fd : filler) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_GE(client, 0);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(taken);
  ::close(client);

  const int later = PlainClient(services->rawPort());
  ASSERT_GE(later, 0);
  EXPECT_TRUE(WaitUntil([&] { return services->hasRawClient(); }));
  ::close(later);
}

// A port in use fails the open, leaves nothing open, and a second try works
// once the port is free (a failed START can be run again).
TEST(ServicesOpen, BusyPortFailsCleanlyAndCanBeRetried) {
  QTcpServer blocker;
  ASSERT_TRUE(blocker.listen(kLoopback, 0));
  ReceiverServices services(kLoopback);
  std::string error;
  EXPECT_FALSE(services.openRawAndUdp(blocker.serverPort(), 0, error));
  EXPECT_NE(error.find(std::to_string(blocker.serverPort())), std::string::npos) << error;
  EXPECT_EQ(services.rawPort(), 0);
  EXPECT_EQ(services.udpReceivePort(), 0);

  QUdpSocket udpBlocker;
  ASSERT_TRUE(udpBlocker.bind(kLoopback, 0));
  error.clear();
  EXPECT_FALSE(services.openRawAndUdp(0, udpBlocker.localPort(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(services.rawPort(), 0) << "the raw server is released again";

  std::uint16_t port = blocker.serverPort();
  blocker.close();
  EXPECT_TRUE(services.openRawAndUdp(port, 0, error)) << error;
  EXPECT_EQ(services.rawPort(), port);
  services.closeAll();
  EXPECT_EQ(services.rawPort(), 0);
}

// The port plan moved by "portbase": every service answers on its own port.
TEST(ServicesOpen, PortbaseMovesEveryPort) {
  ReceiverServices services(kLoopback);
  PortPlan plan;
  bool opened = false;
  for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
    QTcpServer probe;  // a free port from the system, used as portbase + 1
    ASSERT_TRUE(probe.listen(kLoopback, 0));
    std::uint32_t base = probe.serverPort() - 1u;
    probe.close();
    PortPlanResult result = ComputePortPlan(0, base, false);
    if (!result.ok) continue;
    plan = result.ports;
    std::string error;
    opened = services.openRawAndUdp(plan.raw, plan.udpReceive, error) && services.openSbs(plan.sbs, error);
    if (!opened) services.closeAll();
  }
  ASSERT_TRUE(opened);
  EXPECT_EQ(services.rawPort(), plan.raw);
  EXPECT_EQ(services.udpReceivePort(), plan.udpReceive);
  EXPECT_EQ(services.sbsPort(), plan.sbs);
  Client raw(plan.raw), sbs(plan.sbs);
  ASSERT_TRUE(WaitUntil([&] { return services.hasRawClient() && services.anySbsClient(); }));
}

}  // namespace
