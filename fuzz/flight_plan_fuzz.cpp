// The flight plan page: any bytes as the tracking service's answer; the
// memo text is a part of the page with its blanks folded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/http_client.h"
#include "tools/core/flight_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  (void)torvask::FlightPlanRoute(page);
  HttpResponse answer;
  answer.transferred = true;
  answer.status = 200;
  answer.body = std::string(page);
  (void)torvask::FlightPlanMemo(answer, "Flight not found");
  return 0;
}
