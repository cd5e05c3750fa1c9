// What an HTTP client sends the receiver: the request head is read from any
// bytes, and the page for the decoded path (a table page, the status page or
// the refusal that echoes the path) is built and framed as an answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "receiver/output/http_loop.h"
#include "receiver/output/http_pages.h"
#include "receiver/output/http_request.h"

using namespace pellwin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30)};
  static NullSinks sinks;
  static FlightTable table(sinks, clock);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // However the bytes arrive, the end of the head is found at the same place.
  const std::size_t end = FindHeadEnd(bytes);
  std::size_t searched = 0, found = std::string_view::npos;
  for (std::size_t part = 1; part <= bytes.size() && found == std::string_view::npos; part += 7) {
    found = FindHeadEnd(bytes.substr(0, part), searched);
    searched = part;
  }
  if (found == std::string_view::npos) found = FindHeadEnd(bytes, searched);
  if (found != end) std::abort();

  const HttpHeadReading reading = ReadRequestHead(bytes, 8192, 8192);
  if (reading.status != HttpHeadStatus::Complete) return 0;
  if (reading.headLength == 0 || reading.headLength > bytes.size()) std::abort();
  const std::string page = BuildPage(reading.head.path, HttpPageNames{}, table, HttpPageValues{}, clock);
  // An echoed path never breaks the page's lines.
  if (page.find('\r') != std::string::npos) std::abort();
  HttpAnswer("200 OK", "text/plain", page, reading.head.keepAlive, reading.head.method == "HEAD");
  return 0;
}
