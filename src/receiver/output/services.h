#pragma once
// The receiver's TCP and UDP services on the GUI thread's event loop:
// - raw TCP server: one client (the newest) receives the raw frames;
// - SBS TCP server: five client slots receive the SBS lines; further clients
//   stay connected and get nothing;
// - UDP target: raw frames as datagrams while "Send UDP" is down;
// - UDP receiver: datagrams are relayed to the raw client while "Send UDP" is up.
//   Its port takes datagrams from anyone: each wake-up relays at most
//   kRelayedPerWake of them and drops (counts) at most kDroppedPerWake more,
//   leaving any further ones to a later wake-up, so that a flood cannot keep
//   the thread from demodulating, decoding and sending.
// Data sent by TCP clients is read and thrown away.
//
// Every call and every signal happens on the thread that owns the object
// (the GUI thread). Writes never block and never raise SIGPIPE. Each client
// may have at most kMaxPendingBytes waiting to be sent: a client that stops
// reading is disconnected when a write would pass that bound (dropping single
// frames or lines instead would hand it a stream with holes it cannot see).
// Each TCP port keeps at most kMaxClientsPerPort connections; clients beyond
// that are closed as they come (tcp_listener.h).
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTcpSocket;
class QUdpSocket;

namespace pellwin {

class TcpListener;

class ReceiverServices : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSbsSlots = 5;
  static constexpr qint64 kMaxPendingBytes = 1 << 20;
  static constexpr int kMaxClientsPerPort = 64;
  static constexpr int kRelayedPerWake = 64;
  static constexpr int kDroppedPerWake = 1024;

  // The servers listen on listenAddress (all interfaces in the program;
  // tests pass 127.0.0.1).
  explicit ReceiverServices(const QHostAddress& listenAddress = QHostAddress::Any,
                            QObject* parent = nullptr);
  ~ReceiverServices() override;

  // Opens the raw TCP server and the UDP receiver. On failure neither stays
  // open and error holds the message. Port 0 takes a free port (tests).
  bool openRawAndUdp(std::uint16_t rawPort, std::uint16_t udpPort, std::string& error);
  // Opens the SBS TCP server; on failure error holds the message.
  bool openSbs(std::uint16_t sbsPort, std::string& error);
  // Closes every server and client socket (a failed START releases its ports).
  void closeAll();

  // Ports in use (0 when closed).
  std::uint16_t rawPort() const;
  std::uint16_t udpReceivePort() const;
  std::uint16_t sbsPort() const;

  // UDP target; the host is a name or an address. False when it cannot be
  // resolved (frames are then not sent over UDP).
  bool setUdpTarget(const std::string& host, std::uint16_t port);
  // "Send UDP": the UDP client is active exactly while it is down.
  void setSendUdp(bool down);
  bool sendUdp() const { return sendUdp_; }

  // Sinks of the decoders.
  bool hasRawClient() const { return rawClient_ != nullptr; }
  bool anySbsClient() const;
  // One write of a raw frame to the raw client, when one is held.
  void sendRaw(const std::uint8_t* data, std::size_t length);
  // The text to every held SBS slot, slot 0 first.
  void sendToSbsClients(std::string_view text);
  // One datagram to the UDP target while "Send UDP" is down.
  void sendUdpFrame(const std::uint8_t* data, std::size_t length);
  // Datagrams read and thrown away beyond the bound of a wake-up.
  std::uint64_t droppedDatagrams() const { return droppedDatagrams_; }

 signals:
  // Raw client held or not (LED 6).
  void rawClientChanged(bool held);
  // Any SBS slot held or not (LED 9).
  void sbsClientsChanged(bool any);
  // "Send UDP" changed: the UDP light takes orange (down) or yellow (up) and goes off.
  void sendUdpChanged(bool down);
  // UDP traffic: a frame sent to the UDP target or a datagram relayed (the UDP light goes on).
  void udpTraffic();
  // A line for the receiver's list.
  void logLine(const std::string& line);

 private:
  void acceptRaw(QTcpSocket* socket);
  void acceptSbs(QTcpSocket* socket);
  void adopt(QTcpSocket* socket);
  void dropClient(QTcpSocket* socket);
  bool writeBounded(QTcpSocket* socket, const char* data, qint64 length);
  void relayDatagrams();
  void closeServer(TcpListener*& server);

  QHostAddress listenAddress_;
  TcpListener* rawServer_ = nullptr;
  TcpListener* sbsServer_ = nullptr;
  QUdpSocket* udpReceiver_ = nullptr;
  QUdpSocket* udpSender_ = nullptr;
  QTcpSocket* rawClient_ = nullptr;
  std::array<QTcpSocket*, kSbsSlots> sbsClients_{};
  std::vector<QPointer<QTcpSocket>> connections_;  // every accepted socket
  QHostAddress udpTargetHost_;
  std::uint16_t udpTargetPort_ = 0;
  bool sendUdp_ = false;
  std::uint64_t droppedDatagrams_ = 0;
};

}  // namespace pellwin
