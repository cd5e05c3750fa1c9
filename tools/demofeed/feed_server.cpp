/*
 * Serves one text page over HTTP, computing the reply from a scenario and the elapsed time at each
 * request. The constructor installs the handler and the logger, bind() takes the port, and run()
 * blocks in the listener until stop() is called. bind() must succeed first, because run() returns
 * at once while boundPort_ is 0. The atomics running_ and stopRequested_ settle the race between a
 * starting run() and a stop() from another thread.
 */
#include "demofeed/feed_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <httplib.h>

#include <chrono>
#include <thread>
#include <utility>

namespace demofeed {

bool IsNumericAddress(const std::string& host) {
  // Sixteen bytes hold an IPv6 address, the larger of the two results. inet_pton does no name
  // lookup, so "localhost" fails here.
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

std::string PagePath(const std::string& page) {
  return !page.empty() && page.front() == '/' ? page : "/" + page;
}

std::string PrintableText(const std::string& text, std::size_t maxLength) {
  std::string out;
  for (char c : text.substr(0, maxLength)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7F) ? c : '?';
  }
  // The dots come on top of the limit: a 20-byte method logged with limit 16 gives 19 characters.
  if (text.size() > maxLength) out += "...";
  return out;
}

FeedServer::FeedServer(const Scenario& scenario, FeedServerOptions options, ElapsedMs elapsedMs,
                       LogLine log)
    : scenario_(scenario),
      options_(std::move(options)),
      elapsedMs_(std::move(elapsedMs)),
      log_(std::move(log)),
      server_(std::make_unique<httplib::Server>()) {
  options_.page = PagePath(options_.page);
  // One request per connection: a poller opens a new connection per poll
  // anyway, and no idle connection then holds up stop().
  server_->set_keep_alive_max_count(1);
  // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which
  // would let a second program bind the same port and take requests.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == options_.page) {
      res.set_content(scenario_.replyBody(elapsedMs_()), "text/plain");
    } else {
      res.set_content("Good day, this is the demo decoder feed.\nThe requested page is not served here.\n",
                      "text/plain");
    }
  });
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    logRequest(req.remote_addr, req.remote_port, req.method, req.path, res.status, res.body.size());
  });
}

FeedServer::~FeedServer() { stop(); }

bool FeedServer::bind() {
  if (!IsNumericAddress(options_.host)) {
    error_ = "the host must be a numeric IP address: " + PrintableText(options_.host);
    return false;
  }
  if (options_.port < 0 || options_.port > 65535) {
    error_ = "port out of range: " + std::to_string(options_.port);
    return false;
  }
  if (options_.port == 0) {
    boundPort_ = server_->bind_to_any_port(options_.host);
    // A failed bind gives a negative number. Folding it to 0 leaves boundPort_ one value for
    // failure, which run() tests too.
    if (boundPort_ <= 0) boundPort_ = 0;
  } else if (server_->bind_to_port(options_.host, options_.port)) {
    boundPort_ = options_.port;
  }
  if (boundPort_ == 0) {
    error_ = "cannot listen on " + options_.host + " port " + std::to_string(options_.port);
    return false;
  }
  return true;
}

void FeedServer::run() {
  if (boundPort_ == 0) return;
  // Set before stopRequested_ is read, while stop() writes stopRequested_ before it reads
  // running_. So at least one side sees the other: run() skips listening, or stop() waits for the
  // listener. Swapping this line with the next could lose a stop.
  running_ = true;
  if (!stopRequested_) server_->listen_after_bind();
  running_ = false;
}

void FeedServer::stop() {
  stopRequested_ = true;
  // run() may have passed its check without listening yet: wait until it does.
  for (int i = 0; i < 5000 && running_ && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server_->stop();
}

void FeedServer::logRequest(const std::string& remote, int remotePort, const std::string& method,
                            const std::string& path, int status, std::size_t bytes) {
  // The callback is optional, and calling an empty std::function throws.
  if (!log_) return;
  log_(remote + ":" + std::to_string(remotePort) + " " + PrintableText(method, 16) + " " +
       PrintableText(path) + " " + std::to_string(status) + " " + std::to_string(bytes) + " bytes");
}

}  // namespace demofeed
