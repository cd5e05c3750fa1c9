#pragma once
// The sockets of an HTTP/1.x server: one thread waits on every connection
// at once (epoll) and reads requests; a bounded pool of answer threads
// builds each answer and sends it. A connection holds no thread while it
// is idle or sends its request slowly, so slow and idle clients cannot keep
// a ready request waiting.
//
// Bounds: a request must arrive whole (head and body) within
// requestTimeoutMs of its first byte; a connection without a request begun
// is closed after idleTimeoutMs; an answer the client does not take within
// writeTimeoutMs ends the connection. Beyond maxConnections, new clients are
// accepted and closed at once, and one spare descriptor is kept so that even
// at the process's descriptor limit pending clients are taken off the queue
// and closed instead of waking the loop again and again.
//
// Threads: open and close are called on one thread (the owner's). The
// handler runs on the answer threads, several at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "receiver/output/http_request.h"

namespace pellwin {

struct HttpServerLimits {
  int threads = 8;               // answer threads
  int requestTimeoutMs = 2000;   // head and body of one request
  int idleTimeoutMs = 5000;      // a connection between requests
  int writeTimeoutMs = 5000;     // one answer
  std::size_t maxRequestHead = 8192;
  std::size_t maxRequestBody = 8192;
  int maxConnections = 512;
};

class HttpLoop {
 public:
  // The whole answer (status line, headers, body) to one request.
  using Handler = std::function<std::string(const HttpRequestHead&)>;

  HttpLoop(HttpServerLimits limits, Handler handler);
  ~HttpLoop();
  HttpLoop(const HttpLoop&) = delete;
  HttpLoop& operator=(const HttpLoop&) = delete;

  // Binds host:port (IPv4 address or name; port 0 takes a free port),
  // listens with the system's largest backlog and starts the threads.
  bool open(const std::string& host, std::uint16_t port, std::string* error);
  // Stops the threads and closes every socket; an answer being built is
  // finished but not sent.
  void close();
  bool active() const;
  std::uint16_t port() const;

 private:
  class Engine;
  HttpServerLimits limits_;
  Handler handler_;
  std::unique_ptr<Engine> engine_;
};

// "HTTP/1.1 <status>" with Content-Type, Content-Length and Connection
// headers, then the body (left out for HEAD, whose length stays that of the
// body). One buffer, so it leaves in one write.
std::string HttpAnswer(std::string_view status, std::string_view type, std::string_view body, bool keepAlive,
                       bool headOnly = false);

}  // namespace pellwin
