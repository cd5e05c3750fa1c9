#include "receiver/output/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>

#include "receiver/output/http_pages_deflate.h"

namespace pellwin {

namespace {

// SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would
// let a second program bind the same port without an error.
void ListenSocketOptions(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// The body goes out through a provider of known length: the library applies
// its own gzip or brotli encoding only to plain bodies and to chunked
// providers, so the bytes on the wire stay exactly ours.
void SetExactBody(httplib::Response& res, std::string body, const std::string& type) {
  res.status = 200;
  if (body.empty()) {
    res.set_content(std::string(), type);
    return;
  }
  auto shared = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(shared->size(), type,
                           [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             const std::size_t end = std::min(shared->size(), offset + length);
                             if (offset < end) sink.write(shared->data() + offset, end - offset);
                             return true;
                           });
}

}  // namespace

ReceiverHttpServer::ReceiverHttpServer(FlightTable& table, const Clock& clock, HttpServerLimits limits)
    : table_(table), clock_(clock), limits_(limits), snapshot_(std::make_shared<const Snapshot>()) {}

ReceiverHttpServer::~ReceiverHttpServer() { close(); }

std::shared_ptr<const ReceiverHttpServer::Snapshot> ReceiverHttpServer::snapshot() const {
  std::lock_guard lock(snapshotMutex_);
  return snapshot_;
}

void ReceiverHttpServer::update(const std::function<void(Snapshot&)>& change) {
  std::lock_guard lock(snapshotMutex_);
  auto next = std::make_shared<Snapshot>(*snapshot_);
  change(*next);
  snapshot_ = std::move(next);
}

void ReceiverHttpServer::setPageNames(const HttpPageNames& names) {
  update([&](Snapshot& s) { s.names = names; });
}

void ReceiverHttpServer::setValues(const HttpPageValues& values) {
  update([&](Snapshot& s) { s.values = values; });
}

void ReceiverHttpServer::answer(const std::string& path, bool deflate, std::string& body, std::string& type,
                                bool& failed) const {
  const auto snap = snapshot();
  // BuildPage holds the table lock only while it reads the table; the
  // compression below runs after it is released.
  std::string page = BuildPage(path, snap->names, table_, snap->values, clock_);
  failed = false;
  if (!deflate) {
    body = std::move(page);
    type = "text/plain";
    return;
  }
  auto packed = RawDeflate(page);
  if (!packed) {
    failed = true;
    return;
  }
  body = std::move(*packed);
  type = "application/gzip";
}

bool ReceiverHttpServer::open(const std::string& host, std::uint16_t port, std::string* error) {
  if (active()) return true;
  auto server = std::make_unique<httplib::Server>();
  const HttpServerLimits limits = limits_;
  server->new_task_queue = [limits] {
    return new httplib::ThreadPool(static_cast<std::size_t>(std::max(1, limits.threads)));
  };
  server->set_read_timeout(limits.readTimeoutSec, 0);
  server->set_write_timeout(limits.writeTimeoutSec, 0);
  server->set_keep_alive_timeout(limits.keepAliveTimeoutSec);
  server->set_payload_max_length(limits.maxRequestBody);
  server->set_socket_options(ListenSocketOptions);
  server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;  // no details of the failure go to the client
  });
  // Every GET is answered here, before the library's routing: its routes are
  // regular expressions, which neither match a path holding a line break nor
  // are cheap on long paths. Other methods fall through to its 404.
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" && req.method != "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    const bool deflate = req.has_param("gzip") && req.get_param_value("gzip") == "1";
    std::string body, type;
    bool failed = false;
    answer(req.path, deflate, body, type, failed);
    if (failed) {
      res.status = 500;
    } else {
      SetExactBody(res, std::move(body), type);
    }
    return httplib::Server::HandlerResponse::Handled;
  });

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port(host);
    if (bound <= 0) bound = -1;
  } else if (!server->bind_to_port(host, port)) {
    bound = -1;
  }
  if (bound < 0) {
    if (error) *error = "HTTP server cannot listen on " + host + ":" + std::to_string(port);
    return false;
  }
  server_ = std::move(server);
  port_ = static_cast<std::uint16_t>(bound);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([srv = server_.get(), ended] {
    srv->listen_after_bind();
    ended->store(true);
  });
  // A stop() that comes before the loop runs would be lost and close() would
  // wait for ever: return only once the loop is running (or has given up).
  while (!server_->is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void ReceiverHttpServer::close() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
  server_.reset();
  port_ = 0;
}

}  // namespace pellwin
