/*
 * Accepts TCP clients from a non-blocking listening socket whenever its notifier fires on the
 * event loop, and hands each one on through newClient. The socket, its notifier and a spare
 * descriptor are opened together by listen and released together by close, so an open fd_ implies
 * a notifier. A failed accept leads either to shedding one client with the spare descriptor or to
 * a pause.
 */
#include "receiver/output/tcp_listener.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace pellwin {

namespace {

int OpenSpareDescriptor() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// A bound socket of the address's family; -1 with errno set on failure.
int BindSocket(const QHostAddress& address, std::uint16_t port) {
  // Any becomes an IPv6 socket with IPV6_V6ONLY switched off, so one descriptor serves both
  // families.
  const bool any = address == QHostAddress::Any;
  const bool v6 = any || address.protocol() == QAbstractSocket::IPv6Protocol;
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1, no = 0;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  int rc;
  if (v6) {
    if (any) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);  // IPv4 clients too
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(port);
    if (!any) {
      const Q_IPV6ADDR bytes = address.toIPv6Address();
      std::memcpy(&a.sin6_addr, bytes.c, sizeof a.sin6_addr);
    }
    rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address == QHostAddress::AnyIPv4 ? INADDR_ANY : address.toIPv4Address());
    rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // Larger than any system's maximum: the kernel cuts it to its own.
  if (rc == 0) rc = ::listen(fd, INT_MAX);
  if (rc != 0) {
    const int saved = errno;
    ::close(fd);
    // Closing may overwrite errno, and listen builds its error text from it.
    errno = saved;
    return -1;
  }
  return fd;
}

// Asks the kernel for the port, because a request for port 0 is only settled by bind.
std::uint16_t LocalPort(int fd) {
  sockaddr_storage a{};
  socklen_t length = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

}  // namespace

TcpListener::TcpListener(int maxClients, QObject* parent) : QObject(parent), maxClients_(maxClients) {}

TcpListener::~TcpListener() { close(); }

bool TcpListener::listen(const QHostAddress& address, std::uint16_t port, QString& error) {
  close();
  fd_ = BindSocket(address, port);
  if (fd_ < 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  port_ = LocalPort(fd_);
  // Taken while descriptors are still to be had. If this fails, listening goes on, but at the
  // descriptor limit accepting can then only pause.
  spareFd_ = OpenSpareDescriptor();
  notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TcpListener::acceptClients);
  return true;
}

void TcpListener::close() {
  // The notifier goes before the descriptor it watches, since the system may reuse a closed number
  // for something else.
  delete notifier_;
  notifier_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  if (spareFd_ >= 0) ::close(spareFd_);
  fd_ = spareFd_ = -1;
  port_ = 0;
}

// Prunes before counting. A socket already disconnected but still awaiting deletion no longer
// takes up a place.
int TcpListener::liveClients() {
  std::erase_if(clients_, [](const QPointer<QTcpSocket>& s) {
    return !s || s->state() == QAbstractSocket::UnconnectedState;
  });
  return static_cast<int>(clients_.size());
}

void TcpListener::acceptClients() {
  // A bounded round, so a flood of clients cannot hold the event loop.
  for (int round = 0; round < 64 && fd_ >= 0; ++round) {
    // Clients left over after 64 rounds keep the socket readable, so the notifier fires again. The
    // loop tests fd_ each time because a slot of newClient may have closed the listener.
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if ((errno == EMFILE || errno == ENFILE) && shedOneClient()) continue;
      pauseAccepting();
      return;
    }
    // Checked after accepting, not before: a client left in the queue would keep waking the
    // notifier.
    if (liveClients() >= maxClients_) {
      ::close(fd);
      continue;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
      ::close(fd);
      delete socket;
      continue;
    }
    clients_.emplace_back(socket);
    // Emitted last, with the client already counted, so the slot may drop it or close the
    // listener.
    emit newClient(socket);
  }
}

// Closing the spare frees one descriptor, which the waiting client takes and gives back at once,
// and the spare is then reopened. False means nobody was shed, and the caller pauses instead.
bool TcpListener::shedOneClient() {
  if (spareFd_ < 0) return false;
  ::close(spareFd_);
  const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) ::close(fd);
  spareFd_ = OpenSpareDescriptor();
  return fd >= 0;
}

void TcpListener::pauseAccepting() {
  // A waiting client keeps the socket readable, so an enabled notifier would fire without end.
  notifier_->setEnabled(false);
  QTimer::singleShot(kPauseMs, this, [this] {
    // close may have deleted the notifier during the pause.
    if (notifier_) notifier_->setEnabled(true);
  });
}

}  // namespace pellwin
