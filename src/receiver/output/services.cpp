#include "receiver/output/services.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <algorithm>

#include "receiver/output/tcp_listener.h"

namespace pellwin {

namespace {

std::string PortError(const char* what, std::uint16_t port, const QString& reason) {
  return std::string("Cannot open ") + what + " port " + std::to_string(port) + ": " +
         reason.toStdString();
}

}  // namespace

ReceiverServices::ReceiverServices(const QHostAddress& listenAddress, QObject* parent)
    : QObject(parent), listenAddress_(listenAddress) {}

ReceiverServices::~ReceiverServices() {
  blockSignals(true);
  closeAll();
}

bool ReceiverServices::openRawAndUdp(std::uint16_t rawPort, std::uint16_t udpPort,
                                     std::string& error) {
  closeServer(rawServer_);
  delete udpReceiver_;
  udpReceiver_ = nullptr;

  rawServer_ = new TcpListener(kMaxClientsPerPort, this);
  QString reason;
  if (!rawServer_->listen(listenAddress_, rawPort, reason)) {
    error = PortError("TCP server", rawPort, reason);
    closeServer(rawServer_);
    return false;
  }
  connect(rawServer_, &TcpListener::newClient, this, &ReceiverServices::acceptRaw);

  udpReceiver_ = new QUdpSocket(this);
  // No address sharing: a second receiver on the same port must fail here.
  if (!udpReceiver_->bind(listenAddress_, udpPort, QAbstractSocket::DontShareAddress)) {
    error = PortError("UDP receiver", udpPort, udpReceiver_->errorString());
    delete udpReceiver_;
    udpReceiver_ = nullptr;
    closeServer(rawServer_);
    return false;
  }
  connect(udpReceiver_, &QUdpSocket::readyRead, this, &ReceiverServices::relayDatagrams);
  return true;
}

bool ReceiverServices::openSbs(std::uint16_t sbsPort, std::string& error) {
  closeServer(sbsServer_);
  sbsServer_ = new TcpListener(kMaxClientsPerPort, this);
  QString reason;
  if (!sbsServer_->listen(listenAddress_, sbsPort, reason)) {
    error = PortError("TCP server", sbsPort, reason);
    closeServer(sbsServer_);
    return false;
  }
  connect(sbsServer_, &TcpListener::newClient, this, &ReceiverServices::acceptSbs);
  return true;
}

void ReceiverServices::closeServer(TcpListener*& server) {
  if (!server) return;
  server->close();
  delete server;
  server = nullptr;
}

void ReceiverServices::closeAll() {
  // Copy first: aborting a socket runs its disconnect handling, which edits the list.
  auto connections = connections_;
  for (auto& socket : connections) {
    if (socket) {
      dropClient(socket);
      socket->abort();
    }
  }
  connections_.clear();
  closeServer(rawServer_);
  closeServer(sbsServer_);
  delete udpReceiver_;
  udpReceiver_ = nullptr;
  delete udpSender_;
  udpSender_ = nullptr;
}

std::uint16_t ReceiverServices::rawPort() const {
  return rawServer_ ? rawServer_->port() : 0;
}

std::uint16_t ReceiverServices::udpReceivePort() const {
  return udpReceiver_ ? udpReceiver_->localPort() : 0;
}

std::uint16_t ReceiverServices::sbsPort() const {
  return sbsServer_ ? sbsServer_->port() : 0;
}

void ReceiverServices::acceptRaw(QTcpSocket* socket) {
  adopt(socket);
  // The newest client takes over; the one held before stays connected but
  // gets nothing more.
  rawClient_ = socket;
  emit rawClientChanged(true);
}

void ReceiverServices::acceptSbs(QTcpSocket* socket) {
  adopt(socket);
  auto freeSlot = std::find(sbsClients_.begin(), sbsClients_.end(), nullptr);
  if (freeSlot == sbsClients_.end()) return;  // all slots held: connected, fed nothing
  *freeSlot = socket;
  emit sbsClientsChanged(true);
}

void ReceiverServices::adopt(QTcpSocket* socket) {
  connections_.emplace_back(socket);
  QPointer<QTcpSocket> guard(socket);
  // What clients send is not used; read it so it does not pile up.
  connect(socket, &QTcpSocket::readyRead, this, [guard] {
    if (guard) guard->readAll();
  });
  connect(socket, &QTcpSocket::disconnected, this, [this, guard] {
    if (guard) dropClient(guard);
  });
  // Client errors are not reported; a broken client ends with its disconnect.
}

void ReceiverServices::dropClient(QTcpSocket* socket) {
  if (rawClient_ == socket) {
    rawClient_ = nullptr;
    emit rawClientChanged(false);
  }
  for (auto& slot : sbsClients_) {
    if (slot == socket) {
      slot = nullptr;
      if (!anySbsClient()) emit sbsClientsChanged(false);
    }
  }
  std::erase_if(connections_, [socket](const QPointer<QTcpSocket>& p) {
    return !p || p == socket;
  });
  socket->deleteLater();
}

bool ReceiverServices::anySbsClient() const {
  return std::any_of(sbsClients_.begin(), sbsClients_.end(),
                     [](QTcpSocket* s) { return s != nullptr; });
}

bool ReceiverServices::writeBounded(QTcpSocket* socket, const char* data, qint64 length) {
  // Qt sends only when the event loop runs; a burst handled in one go (UDP
  // relay) would pass the bound with a client that reads at full speed.
  // Hand the kernel what it takes now before judging the client.
  if (socket->bytesToWrite() + length > kMaxPendingBytes) socket->flush();
  if (socket->bytesToWrite() + length > kMaxPendingBytes) {
    // The client has stopped reading.
    dropClient(socket);
    socket->abort();
    return false;
  }
  return socket->write(data, length) == length;
}

void ReceiverServices::sendRaw(const std::uint8_t* data, std::size_t length) {
  if (!rawClient_) return;
  writeBounded(rawClient_, reinterpret_cast<const char*>(data), static_cast<qint64>(length));
}

void ReceiverServices::sendToSbsClients(std::string_view text) {
  for (QTcpSocket* slot : sbsClients_) {
    if (slot) writeBounded(slot, text.data(), static_cast<qint64>(text.size()));
  }
}

bool ReceiverServices::setUdpTarget(const std::string& host, std::uint16_t port) {
  udpTargetPort_ = port;
  QString name = QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size()));
  QHostAddress address;
  if (!address.setAddress(name)) {
    const QList<QHostAddress> found = QHostInfo::fromName(name).addresses();
    auto ipv4 = std::find_if(found.begin(), found.end(), [](const QHostAddress& a) {
      return a.protocol() == QAbstractSocket::IPv4Protocol;
    });
    if (ipv4 != found.end()) address = *ipv4;
    else if (!found.isEmpty()) address = found.first();
  }
  udpTargetHost_ = address;
  return !udpTargetHost_.isNull();
}

void ReceiverServices::setSendUdp(bool down) {
  sendUdp_ = down;
  if (down && !udpSender_) {
    udpSender_ = new QUdpSocket(this);
  } else if (!down && udpSender_) {
    delete udpSender_;
    udpSender_ = nullptr;
  }
  emit sendUdpChanged(down);
}

void ReceiverServices::sendUdpFrame(const std::uint8_t* data, std::size_t length) {
  if (!sendUdp_ || !udpSender_ || udpTargetHost_.isNull() || udpTargetPort_ == 0) return;
  udpSender_->writeDatagram(reinterpret_cast<const char*>(data), static_cast<qint64>(length),
                            udpTargetHost_, udpTargetPort_);
  emit udpTraffic();
}

void ReceiverServices::relayDatagrams() {
  // Datagrams still waiting after this wake-up's share wake the socket again
  // once the rest of the event loop has had its turn.
  for (int k = 0; k < kRelayedPerWake && udpReceiver_ && udpReceiver_->hasPendingDatagrams(); ++k) {
    QNetworkDatagram datagram = udpReceiver_->receiveDatagram();
    if (sendUdp_) continue;  // relaying only while frames do not go out over UDP
    emit udpTraffic();
    if (!rawClient_) continue;
    QTcpSocket* client = rawClient_;
    const QByteArray bytes = datagram.data();
    if (!writeBounded(client, bytes.constData(), bytes.size())) {
      emit logLine("Exception:" + client->errorString().toStdString());
    }
  }
  for (int k = 0; k < kDroppedPerWake && udpReceiver_ && udpReceiver_->hasPendingDatagrams(); ++k) {
    udpReceiver_->readDatagram(nullptr, 0);
    ++droppedDatagrams_;
  }
}

}  // namespace pellwin
