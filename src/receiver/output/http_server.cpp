/*
 * Answers HTTP requests with receiver pages by joining the flight table, the current settings and
 * the network loop. Settings are kept in a snapshot that is replaced as a whole, never changed in
 * place. The loop calls answer() for each request, which takes one snapshot and uses it
 * throughout, so names and values always belong together.
 */
#include "receiver/output/http_server.h"

#include "receiver/output/http_pages_deflate.h"

namespace pellwin {

// Starts with a default snapshot, so answer() finds one before any setter has run. The loop's
// callback keeps this object's address.
ReceiverHttpServer::ReceiverHttpServer(FlightTable& table, const Clock& clock, HttpServerLimits limits)
    : table_(table),
      clock_(clock),
      snapshot_(std::make_shared<const Snapshot>()),
      loop_(limits, [this](const HttpRequestHead& request) { return answer(request); }) {}

// Closes the loop while the members that answer() uses still exist.
ReceiverHttpServer::~ReceiverHttpServer() { close(); }

// The returned pointer keeps its snapshot alive after a newer one has been published.
std::shared_ptr<const ReceiverHttpServer::Snapshot> ReceiverHttpServer::snapshot() const {
  std::lock_guard lock(snapshotMutex_);
  return snapshot_;
}

void ReceiverHttpServer::update(const std::function<void(Snapshot&)>& change) {
  // Held from copy to replacement; otherwise two setters at once could each copy the old state and
  // one change would be lost.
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

std::string ReceiverHttpServer::answer(const HttpRequestHead& request) const {
  const bool headOnly = request.method == "HEAD";
  if (request.method != "GET" && !headOnly) return HttpAnswer("404 Not Found", "text/plain", "", request.keepAlive);
  const auto snap = snapshot();
  // Each answer thread keeps its page buffer, so a page costs no growing
  // allocations; WritePage holds the table lock only while it copies what
  // the page shows, and the lines and their compression come after.
  thread_local std::string page;
  WritePage(page, request.path, snap->names, table_, snap->values, clock_);
  if (!request.deflate) return HttpAnswer("200 OK", "text/plain", page, request.keepAlive, headOnly);
  const auto packed = RawDeflate(page);
  // Passes false for keepAlive, whatever the request asked for.
  if (!packed) return HttpAnswer("500 Internal Server Error", "text/plain", "", false);
  return HttpAnswer("200 OK", "application/gzip", *packed, request.keepAlive, headOnly);
}

bool ReceiverHttpServer::open(const std::string& host, std::uint16_t port, std::string* error) {
  return loop_.open(host, port, error);
}

void ReceiverHttpServer::close() { loop_.close(); }

}  // namespace pellwin
