#pragma once
// The receiver's HTTP server: answers every GET with one of the table pages
// (http_pages.h) or the refusal text, always with code 200; "?gzip=1" gets the
// page as raw deflate ("application/gzip"), anything else plain text
// ("text/plain"). The bytes sent are exactly the page or its deflate: no
// content encoding is applied, whatever the client's Accept-Encoding says.
//
// Methods other than GET and HEAD get 404.
//
// Threads: open, close, setValues and the destructor are called on the GUI
// thread. Connections are served by HttpLoop (http_loop.h): requests are read
// on its socket thread and answered on its bounded pool of answer threads.
// Each copies what its page shows under the table lock (FlightTable::mutex)
// and writes, compresses and sends the page after releasing the lock. Window values come from
// the copy the GUI thread hands over with setValues, never from controls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "receiver/output/http_loop.h"
#include "receiver/output/http_pages.h"
#include "receiver/table/flight_table.h"

namespace pellwin {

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
  bool active() const { return loop_.active(); }
  // The port listened on, 0 while closed.
  std::uint16_t port() const { return loop_.port(); }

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
  // The whole HTTP answer to one request (on an answer thread).
  std::string answer(const HttpRequestHead& request) const;

  FlightTable& table_;
  const Clock& clock_;
  mutable std::mutex snapshotMutex_;
  std::shared_ptr<const Snapshot> snapshot_;
  HttpLoop loop_;  // last: its threads stop before the rest goes
};

}  // namespace pellwin
