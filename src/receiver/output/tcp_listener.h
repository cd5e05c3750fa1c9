#pragma once
// A listening TCP socket on the owning thread's event loop, handing out each
// new client as a QTcpSocket (a child of the listener).
//
// Unlike QTcpServer it never spins when accepting fails: at the process's
// descriptor limit a spare descriptor makes room to take the waiting client
// off the queue and close it, and any other failure pauses accepting for a
// moment. While maxClients of the sockets it handed out are still alive, a
// new client is accepted and closed at once, so a flood of connections
// costs neither descriptors nor memory.
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QSocketNotifier;
class QTcpSocket;

namespace pellwin {

class TcpListener : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPauseMs = 200;

  explicit TcpListener(int maxClients, QObject* parent = nullptr);
  ~TcpListener() override;

  // Binds and listens with the system's largest backlog; false with the
  // reason in error. QHostAddress::Any listens on IPv6 and IPv4.
  bool listen(const QHostAddress& address, std::uint16_t port, QString& error);
  void close();
  std::uint16_t port() const { return port_; }

 signals:
  void newClient(QTcpSocket* socket);

 private:
  void acceptClients();
  bool shedOneClient();
  void pauseAccepting();
  int liveClients();

  int maxClients_;
  int fd_ = -1;
  int spareFd_ = -1;
  std::uint16_t port_ = 0;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<QPointer<QTcpSocket>> clients_;
};

}  // namespace pellwin
