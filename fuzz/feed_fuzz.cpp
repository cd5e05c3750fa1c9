// A decoder server's reply, read line by line and merged into the aircraft
// table as the feed tick does. An input that begins with "#" sets the QNH,
// the transition altitude and the wind and temperature labels on that first
// line ("#qnh:ta:winds:temp"), so the label arithmetic sees any values too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "traffic/core/merge_flight.h"
#include "traffic/core/traffic_core.h"

using namespace torvask;

namespace {

ParseOptions OptionsFrom(std::string_view& input) {
  ParseOptions options;
  if (input.empty() || input.front() != '#') return options;
  const std::size_t nl = input.find('\n');
  std::string_view line = input.substr(1, nl == std::string_view::npos ? input.size() : nl - 1);
  input = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
  std::string_view parts[4];
  for (auto& part : parts) {
    const std::size_t colon = line.find(':');
    part = line.substr(0, colon);
    line = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  }
  options.qnh = std::string(parts[0]);
  options.transitionAltitude = std::string(parts[1]);
  options.showWinds = parts[2] == "1";
  options.showTemp = parts[3] == "1";
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 0, 0)};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const ParseOptions options = OptionsFrom(input);
  // No files: the route and country look-ups find nothing. One table for
  // all inputs, emptied before each, as the start-up empties it.
  static TrafficCore core(clock, "/nonexistent/feed-fuzz");
  core.table.ClearAllFlights();
  core.parseOptions() = options;
  const TDateTime now = core.Now();
  AircraftListReader reader;
  reader.ReadAircraftList(input, now, options, [&](Tflight& parsed) { MergeFlight(core, parsed, now); });
  // A second poll of the same reply updates what the first one created.
  reader.ReadAircraftList(input, now + 2.0 / 86400, options,
                          [&](Tflight& parsed) { MergeFlight(core, parsed, now + 2.0 / 86400); });
  return 0;
}
