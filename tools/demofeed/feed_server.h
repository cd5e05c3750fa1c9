#pragma once
// The demo feed's HTTP server: answers GET of one page with the scenario's
// aircraft table at the time the request arrives. Any other page gets the
// short refusal text a decoder server sends for a page name it does not know
// (its first line begins "Good"). Each connection carries one request.
//
// Contract: bind() binds exactly the address it is given (a numeric IPv4 or
// IPv6 address, never a name, never a wildcard it was not told); run() blocks
// the calling thread and serves until stop() is called from another thread.
// Requests are answered on the server's own worker threads; the scenario is
// immutable, and the elapsed-time and log callbacks must be safe to call from
// any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "demofeed/scenario.h"

namespace httplib {
class Server;
}

namespace demofeed {

struct FeedServerOptions {
  std::string host = "127.0.0.1";
  int port = 31008;          // 0: the system picks a free port
  std::string page = "/qbhoj0";
};

class FeedServer {
 public:
  using ElapsedMs = std::function<std::int64_t()>;
  using LogLine = std::function<void(const std::string&)>;

  FeedServer(const Scenario& scenario, FeedServerOptions options, ElapsedMs elapsedMs,
             LogLine log = {});
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  // Binds host:port; false (with error()) when the address is not numeric or
  // the port cannot be had.
  bool bind();
  int port() const { return boundPort_; }
  const std::string& error() const { return error_; }

  // Serves until stop(); returns at once when bind() did not succeed or
  // stop() came first.
  void run();
  // Ends run(), also when it is called just before run() starts listening.
  void stop();

 private:
  void logRequest(const std::string& remote, int remotePort, const std::string& method,
                  const std::string& path, int status, std::size_t bytes);

  const Scenario& scenario_;
  FeedServerOptions options_;
  ElapsedMs elapsedMs_;
  LogLine log_;
  std::unique_ptr<httplib::Server> server_;
  int boundPort_ = 0;
  std::string error_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> running_{false};
};

// True for a numeric IPv4 or IPv6 address text.
bool IsNumericAddress(const std::string& host);
// The page as a path: "/" put in front when missing.
std::string PagePath(const std::string& page);
// A request path made safe for a log line: bytes outside printable ASCII become "?".
std::string PrintableText(const std::string& text, std::size_t maxLength = 200);

}  // namespace demofeed
