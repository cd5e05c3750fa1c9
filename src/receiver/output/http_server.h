#pragma once
// The receiver's HTTP server: answers every GET with one of the table pages
// (http_pages.h) or the refusal text, always with code 200; "?gzip=1" gets the
// page as raw deflate ("application/gzip"), anything else plain text
// ("text/plain"). The bytes sent are exactly the page or its deflate: the
// library's own content encoding is never applied, whatever the client's
// Accept-Encoding says.
//
// Threads: open, close, setValues and the destructor are called on the GUI
// thread. Requests are answered on a bounded pool of connection threads. Each
// builds its page under the table lock (FlightTable::mutex) and compresses
// and sends it after releasing the lock. Window values come from the copy the
// GUI thread hands over with setValues, never from controls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "receiver/table/flight_table.h"
#include "receiver/output/http_pages.h"

namespace httplib {
class Server;
}

namespace pellwin {

struct HttpServerLimits {
  int threads = 8;             // connection threads answering at the same time
  int readTimeoutSec = 5;      // a client that stops sending its request is dropped
  int writeTimeoutSec = 5;     // a client that stops reading its answer is dropped
  int keepAliveTimeoutSec = 5;
  std::size_t maxRequestBody = 8192;
};

class ReceiverHttpServer {
 public:
  // The table and the clock must outlive the server.
  ReceiverHttpServer(FlightTable& table, const Clock& clock, HttpServerLimits limits = {});
  ~ReceiverHttpServer();
  ReceiverHttpServer(const ReceiverHttpServer&) = delete;
  ReceiverHttpServer& operator=(const ReceiverHttpServer&) = delete;

  // Starts listening on host:port ("0.0.0.0" for every interface; port 0
  // takes a free port). False, with the reason in error, when the port cannot
  // be bound. Does nothing and returns true while already open.
  bool open(const std::string& host, std::uint16_t port, std::string* error = nullptr);
  // Stops listening, lets running requests end and joins the threads.
  void close();
  bool active() const { return thread_.joinable(); }
  // The port listened on, 0 while closed.
  std::uint16_t port() const { return port_; }

  // The page names (settings) and the window values the pages show.
  void setPageNames(const HttpPageNames& names);
  void setValues(const HttpPageValues& values);

 private:
  struct Snapshot {
    HttpPageNames names;
    HttpPageValues values;
  };
  std::shared_ptr<const Snapshot> snapshot() const;
  void update(const std::function<void(Snapshot&)>& change);
  void answer(const std::string& path, bool deflate, std::string& body, std::string& type,
              bool& failed) const;

  FlightTable& table_;
  const Clock& clock_;
  HttpServerLimits limits_;
  mutable std::mutex snapshotMutex_;
  std::shared_ptr<const Snapshot> snapshot_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::uint16_t port_ = 0;
};

}  // namespace pellwin
