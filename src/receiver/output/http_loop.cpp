/*
 * Serves HTTP requests with one epoll thread that owns the connections and a pool of threads that
 * run the handler. The loop accepts clients, collects bytes until a request is whole, then queues
 * it as a job and leaves that connection alone. An answer thread builds the answer, sends what the
 * socket takes and passes the result back through a second queue, waking the loop by an eventfd.
 * The loop sends any remainder, then closes the connection or waits for its next request.
 */
#include "receiver/output/http_loop.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pellwin {

namespace {

using Ms = std::int64_t;

// Steady time, so setting the system clock neither expires connections nor keeps them open.
Ms NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Sends what the socket takes now; the number of bytes sent, or -1 when the
// connection is broken.
long SendSome(int fd, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE, which by
    // default ends the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full socket is no error: of 10,000 bytes with room for 6000 the result is 6000, and 0 is
      // a valid result too.
      break;
    } else {
      return -1;
    }
  }
  return static_cast<long>(sent);
}

int OpenSpareDescriptor() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Returns a listening socket the caller must close, or -1. It is non-blocking because
// acceptClients accepts until the queue is empty, and a blocking accept would then stop the whole
// loop. Only the first address found is tried.
int BindListener(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int yes = 1;
  // SO_REUSEADDR only: SO_REUSEPORT would let a second program bind the same port.
  bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
            ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 &&
            // Larger than any system's maximum: the kernel cuts it to that
            // (net.core.somaxconn), so a burst of connecting clients waits
            // in the queue instead of being dropped.
            ::listen(fd, INT_MAX) == 0;
  ::freeaddrinfo(found);
  if (!ok && fd >= 0) ::close(fd);
  return ok ? fd : -1;
}

// Asks the socket itself, since after binding port 0 only the kernel knows the number chosen.
std::uint16_t BoundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace

std::string HttpAnswer(std::string_view status, std::string_view type, std::string_view body, bool keepAlive,
                       bool headOnly) {
  std::string out;
  out.reserve(128 + (headOnly ? 0 : body.size()));
  out.append("HTTP/1.1 ").append(status).append("\r\nContent-Type: ").append(type);
  out.append("\r\nContent-Length: ").append(std::to_string(body.size()));
  out.append(keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
  if (!headOnly) out.append(body);
  return out;
}

class HttpLoop::Engine {
 public:
  Engine(const HttpServerLimits& limits, const Handler& handler, int listenFd)
      : limits_(limits), handler_(handler), listenFd_(listenFd) {
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    spareFd_ = OpenSpareDescriptor();
    port_ = BoundPort(listenFd_);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wakeFd_;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &ev);
    watchListener(true);
    // At least one thread even for a limit of 0 or less, or queued requests would never be
    // answered.
    for (int i = 0; i < std::max(1, limits_.threads); ++i) answerThreads_.emplace_back([this] { answerLoop(); });
    loopThread_ = std::thread([this] { run(); });
  }

  ~Engine() {
    // The loop ends first, so no new jobs appear while the answer threads finish; sockets are
    // closed only after every thread that could use them has been joined.
    stop_.store(true);
    wake();
    loopThread_.join();
    {
      // Set under the lock, so a thread between testing the condition and falling asleep cannot
      // miss the notification.
      std::lock_guard lock(jobsMutex_);
      stopping_ = true;
    }
    jobsReady_.notify_all();
    for (auto& t : answerThreads_) t.join();
    for (const auto& [fd, connection] : connections_) ::close(fd);
    for (int fd : {listenFd_, epollFd_, wakeFd_, spareFd_})
      if (fd >= 0) ::close(fd);
  }

  std::uint16_t port() const { return port_; }

 private:
  // Idle becomes Reading at the first byte and Busy once a request is whole. From Busy it goes to
  // Writing if part of the answer is left, otherwise straight to Idle, or to Reading when more
  // bytes are already buffered.
  enum class State { Idle, Reading, Busy, Writing };
  struct Connection {
    State state = State::Idle;
    std::string in;            // received, not yet answered
    std::size_t searched = 0;  // bytes of `in` searched for the end of the head
    std::string out;           // the answer being sent
    std::size_t sent = 0;
    bool keepAlive = true;
    Ms deadline = 0;
    // Whether the fd is in the epoll set: watch must choose ADD or MOD accordingly, as epoll
    // rejects the wrong one.
    bool watched = false;
  };
  struct Job {
    // A bare number, valid because a Busy connection is not closed until its Done has come back.
    int fd;
    HttpRequestHead head;
  };
  struct Done {
    int fd;
    std::string answer;
    long sent;  // -1: the connection broke
    bool keepAlive;
  };

  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }

  // Epoll is level-triggered here: a watched listener with clients queued reports on every wait,
  // so pausing means taking it out of the set.
  void watchListener(bool on) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd_;
    ::epoll_ctl(epollFd_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listenFd_, &ev);
  }

  void watch(int fd, Connection& c, std::uint32_t events) {
    epoll_event ev{};
    ev.events = events;
    ev.data.fd = fd;
    ::epoll_ctl(epollFd_, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev);
    c.watched = true;
  }

  void unwatch(int fd, Connection& c) {
    if (c.watched) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    c.watched = false;
  }

  void run() {
    std::vector<epoll_event> events(256);
    while (!stop_.load()) {
      const Ms now = NowMs();
      expire(now);
      const int n = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), waitMs(now));
      if (n < 0 && errno != EINTR) break;
      for (int i = 0; i < n; ++i) {
        const int fd = events[static_cast<std::size_t>(i)].data.fd;
        if (fd == wakeFd_) {
          std::uint64_t count;
          // Reading resets the counter, and must come before takeDone: a result queued after the
          // swap then raises it again and causes another round. Several wakes may merge into one,
          // which is fine because takeDone takes the entire list.
          [[maybe_unused]] const ssize_t r = ::read(wakeFd_, &count, sizeof count);
          takeDone();
        } else if (fd == listenFd_) {
          acceptClients();
        } else if (auto it = connections_.find(fd); it != connections_.end()) {
          Connection& c = it->second;
          if (c.state == State::Writing) {
            writeTo(fd, c);
          } else if (c.state != State::Busy) {
            readFrom(fd, c);
          }
        }
      }
    }
  }

  // How long to wait for events: until the earliest deadline.
  int waitMs(Ms now) const {
    Ms earliest = -1;
    for (const auto& [fd, c] : connections_) {
      if (c.state == State::Busy) continue;
      if (earliest < 0 || c.deadline < earliest) earliest = c.deadline;
    }
    if (acceptPausedUntil_ > 0 && (earliest < 0 || acceptPausedUntil_ < earliest)) earliest = acceptPausedUntil_;
    // No deadline at all: block until a socket or the eventfd reports.
    if (earliest < 0) return -1;
    return static_cast<int>(std::clamp<Ms>(earliest - now, 0, 60000));
  }

  void expire(Ms now) {
    if (acceptPausedUntil_ > 0 && now >= acceptPausedUntil_) {
      acceptPausedUntil_ = 0;
      watchListener(true);
    }
    std::vector<int> late;
    for (const auto& [fd, c] : connections_) {
      // Busy connections are skipped however long the handler takes. Closing one would free its fd
      // number for a new client, who could then receive the old client's answer.
      if (c.state != State::Busy && c.deadline <= now) late.push_back(fd);
    }
    // Closed in a second pass because closeConnection erases from the map the first loop walks.
    for (int fd : late) closeConnection(fd);
  }

  void acceptClients() {
    // Bounded, so a flood of clients cannot keep the loop from the other connections; those still
    // queued are reported again at the next wait.
    for (int round = 0; round < 256; ++round) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        if ((errno == EMFILE || errno == ENFILE) && shedOneClient()) continue;
        // Anything else would only fail again at once: listen again a little later.
        watchListener(false);
        acceptPausedUntil_ = NowMs() + 100;
        return;
      }
      if (static_cast<int>(connections_.size()) >= limits_.maxConnections) {
        ::close(fd);
        continue;
      }
      int yes = 1;
      // Each answer leaves in one write; without this the client's delayed
      // acknowledgement would hold the next answer back.
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      Connection& c = connections_[fd];
      c.deadline = NowMs() + limits_.idleTimeoutMs;
      watch(fd, c, EPOLLIN);
    }
  }

  // At the descriptor limit: the spare descriptor makes room to take one
  // pending client off the queue and close it.
  bool shedOneClient() {
    if (spareFd_ < 0) return false;
    ::close(spareFd_);
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) ::close(fd);
    // If another thread has taken the free slot meanwhile, this yields -1; the next call then
    // returns false and acceptClients pauses the listener.
    spareFd_ = OpenSpareDescriptor();
    return fd >= 0;
  }

  void readFrom(int fd, Connection& c) {
    // With the default limits 16,385 bytes: once more than that is buffered, further bytes stay in
    // the socket.
    const std::size_t limit = limits_.maxRequestHead + limits_.maxRequestBody + 1;
    char buffer[16384];
    while (c.in.size() <= limit) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        if (c.state == State::Idle) {
          c.state = State::Reading;
          // Set at the first byte only; later bytes do not extend it, so a client cannot hold a
          // connection by trickling.
          c.deadline = NowMs() + limits_.requestTimeoutMs;
        }
        c.in.append(buffer, static_cast<std::size_t>(n));
        // A short read usually means the socket is drained; should more arrive, epoll reports it
        // again.
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        break;
      } else {
        closeConnection(fd);  // closed by the client, or broken
        return;
      }
    }
    tryRequest(fd, c);
  }

  // Hands a whole request to the answer threads, or answers a bad one.
  void tryRequest(int fd, Connection& c) {
    if (c.in.empty()) return;
    if (FindHeadEnd(c.in, c.searched) == std::string::npos) {
      c.searched = c.in.size();
      if (c.in.size() > limits_.maxRequestHead) refuse(fd, c, "431 Request Header Fields Too Large");
      return;
    }
    HttpHeadReading reading = ReadRequestHead(c.in, limits_.maxRequestHead, limits_.maxRequestBody);
    switch (reading.status) {
      case HttpHeadStatus::Incomplete: return;
      case HttpHeadStatus::Malformed: refuse(fd, c, "400 Bad Request"); return;
      case HttpHeadStatus::HeadTooLarge: refuse(fd, c, "431 Request Header Fields Too Large"); return;
      case HttpHeadStatus::BodyTooLarge: refuse(fd, c, "413 Payload Too Large"); return;
      case HttpHeadStatus::Complete: break;
    }
    // A head of 120 bytes with a body of 30 makes 150; if 200 are buffered, the last 50 stay as
    // the start of the next request.
    const std::size_t whole = reading.headLength + reading.head.bodyLength;
    if (c.in.size() < whole) return;  // the body is still coming
    c.in.erase(0, whole);  // the body is not used
    c.searched = 0;
    c.keepAlive = reading.head.keepAlive;
    c.state = State::Busy;
    // Left in the epoll set, unread bytes or a hang-up would wake the loop on every wait while
    // nobody may handle them.
    unwatch(fd, c);
    {
      std::lock_guard lock(jobsMutex_);
      jobs_.push_back(Job{fd, std::move(reading.head)});
    }
    jobsReady_.notify_one();
  }

  void refuse(int fd, Connection& c, std::string_view status) {
    // After a bad request it is unknown where the next one would begin, so the buffer is dropped
    // and the connection closes once the answer is out.
    c.in.clear();
    c.keepAlive = false;
    startWriting(fd, c, HttpAnswer(status, "text/plain", "", false), 0);
  }

  void startWriting(int fd, Connection& c, std::string answer, std::size_t sent) {
    c.out = std::move(answer);
    c.sent = sent;
    c.state = State::Writing;
    // One deadline for the whole remainder; partial progress in writeTo does not renew it.
    c.deadline = NowMs() + limits_.writeTimeoutMs;
    watch(fd, c, EPOLLOUT);
    // May close the connection and destroy c, so nothing may use c afterwards. The same holds for
    // the last calls in writeTo and answered.
    writeTo(fd, c);
  }

  void writeTo(int fd, Connection& c) {
    const long n = SendSome(fd, std::string_view(c.out).substr(c.sent));
    if (n < 0) {
      closeConnection(fd);
      return;
    }
    c.sent += static_cast<std::size_t>(n);
    if (c.sent == c.out.size()) answered(fd, c);
  }

  // The whole answer is out: wait for the next request, or close.
  void answered(int fd, Connection& c) {
    if (!c.keepAlive) {
      closeConnection(fd);
      return;
    }
    c.out.clear();
    c.sent = 0;
    const bool pipelined = !c.in.empty();
    c.state = pipelined ? State::Reading : State::Idle;
    c.deadline = NowMs() + (pipelined ? limits_.requestTimeoutMs : limits_.idleTimeoutMs);
    watch(fd, c, EPOLLIN);
    // These bytes have already left the socket, so epoll will not report them; without this call
    // the request would sit until its deadline.
    if (pipelined) tryRequest(fd, c);
  }

  void takeDone() {
    std::vector<Done> done;
    {
      std::lock_guard lock(doneMutex_);
      // Swapped out, so answer threads are not held up by the lock while the loop sends.
      done.swap(done_);
    }
    for (Done& d : done) {
      auto it = connections_.find(d.fd);
      if (it == connections_.end()) continue;
      Connection& c = it->second;
      if (d.sent < 0) {
        closeConnection(d.fd);
        continue;
      }
      c.keepAlive = d.keepAlive;
      // An answer already sent in full skips Writing altogether.
      if (static_cast<std::size_t>(d.sent) == d.answer.size()) {
        answered(d.fd, c);
      } else {
        startWriting(d.fd, c, std::move(d.answer), static_cast<std::size_t>(d.sent));
      }
    }
  }

  void closeConnection(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    // Erasing the entry together with the close, on the thread that also accepts, means a reused
    // fd number starts with a fresh Connection.
    unwatch(fd, it->second);
    ::close(fd);
    connections_.erase(it);
  }

  // Answer thread: builds the answer and sends what the socket takes at once;
  // the loop sends the rest. The loop does not touch a busy connection.
  void answerLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(jobsMutex_);
        jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested before the queue, so jobs still waiting at shutdown are dropped.
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      std::string answer;
      bool keepAlive = job.head.keepAlive;
      try {
        answer = handler_(job.head);
      } catch (...) {
        // An exception leaving the thread would terminate the program; the client gets a 500 and
        // the connection closes, as the handler's outcome is unknown.
        keepAlive = false;
        answer = HttpAnswer("500 Internal Server Error", "text/plain", "", false);
      }
      const long sent = SendSome(job.fd, answer);
      {
        std::lock_guard lock(doneMutex_);
        done_.push_back(Done{job.fd, std::move(answer), sent, keepAlive});
      }
      wake();
    }
  }

  const HttpServerLimits limits_;
  const Handler handler_;
  int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1, spareFd_ = -1;
  std::uint16_t port_ = 0;
  std::unordered_map<int, Connection> connections_;  // the loop thread's own
  Ms acceptPausedUntil_ = 0;
  std::atomic<bool> stop_{false};

  // Guards jobs_ and stopping_; doneMutex_ guards done_. The two are never held together, so they
  // need no locking order.
  std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<Job> jobs_;
  bool stopping_ = false;

  std::mutex doneMutex_;
  std::vector<Done> done_;

  std::vector<std::thread> answerThreads_;
  std::thread loopThread_;
};

HttpLoop::HttpLoop(HttpServerLimits limits, Handler handler) : limits_(limits), handler_(std::move(handler)) {}

HttpLoop::~HttpLoop() { close(); }

bool HttpLoop::open(const std::string& host, std::uint16_t port, std::string* error) {
  // Already open: succeeds without looking at host or port, so changing the address needs a close
  // first.
  if (engine_) return true;
  const int fd = BindListener(host, port);
  if (fd < 0) {
    if (error) *error = "HTTP server cannot listen on " + host + ":" + std::to_string(port);
    return false;
  }
  // From here the engine owns fd and closes it in its destructor.
  engine_ = std::make_unique<Engine>(limits_, handler_, fd);
  return true;
}

// Blocks until running handler calls return, so it must not be called from a handler: that thread
// would have to join itself.
void HttpLoop::close() { engine_.reset(); }

bool HttpLoop::active() const { return engine_ != nullptr; }

std::uint16_t HttpLoop::port() const { return engine_ ? engine_->port() : 0; }

}  // namespace pellwin
