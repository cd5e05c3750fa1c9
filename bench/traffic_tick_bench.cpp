// Throughput of the display's feed: parse + merge of a 2000-aircraft reply,
// and one whole feed tick (poll, parse, merge, ageing; no drawing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "traffic/core/feed_tick.h"
#include "traffic/core/merge_flight.h"

using namespace torvask;

namespace {

// Sizes the reply, the route file and the rate counters alike, so a change here keeps them in
// step.
constexpr int kAircraft = 2000;

// One 84-field line of a plausible aircraft, different for each index.
std::string Line(int k) {
  std::string f[84];
  char hex[8];
  // Six hex digits and the terminator fit the 8 bytes. The step of 37 gives each aircraft its own
  // address, from 3C0000 to 3D20EB for k = 1999, and all of them start with the bits 001111 of the
  // first line of kCountries.
  std::snprintf(hex, sizeof hex, "%06X", 0x3C0000 + k * 37);
  f[0] = hex;
  f[1] = "A3";
  f[2] = "DLH" + std::to_string(100 + k);
  f[7] = std::to_string(1000 + k % 7000);
  // This field repeats every 100 aircraft and the next every 97, so the pair would repeat only
  // after 9700: no two of the 2000 lines share both.
  f[8] = std::to_string(48 + (k % 100) * 0.05).substr(0, 8);
  f[9] = std::to_string(5 + (k % 97) * 0.07).substr(0, 8);
  f[10] = "8";
  // Runs from 1000 to 40750 in steps of 250 and starts over every 160 aircraft.
  f[13] = std::to_string(1000 + (k * 250) % 40000);
  f[16] = "75";
  f[20] = k % 3 ? "+12" : "-8";
  f[22] = std::to_string(k % 360);
  f[26] = "450";
  f[27] = "431";
  f[41] = "0";
  f[50] = f[51] = f[52] = "1";
  f[23] = std::to_string((k + 5) % 360);
  f[25] = "280";
  f[28] = "780";
  f[30] = "45";
  f[31] = "12";
  f[32] = "350";
  f[34] = "1013";
  f[35] = "L";
  f[64] = f[74] = f[75] = f[76] = "1";
  f[82] = "100";
  f[83] = "STN01";
  std::string s;
  // Fields left unset still get their separator, so a value's place in the line stays its index in
  // f; a line has 83 colons.
  for (int i = 0; i < 84; ++i) {
    if (i) s += ':';
    s += f[i];
  }
  return s;
}

std::string Reply() {
  std::string r;
  for (int k = 0; k < kAircraft; ++k) r += Line(k) + "\n";
  return r;
}

const char* kCountries =
    "Germany=001111xxxxxxxxxxxxxxxxxx,D\nIreland=010011001010xxxxxxxxxxxx,EI\n"
    "United Kingdom=010000xxxxxxxxxxxxxxxxxx,G\n";

// Gives the same successful reply to any request, so a tick is timed without a network.
struct CannedHttp : HttpClient {
  HttpResponse get(const HttpRequest&) override { return {true, 200, body, {}}; }
  std::string body;
};

// The parser alone: every line into the working record, nothing stored.
void ParseOnly(benchmark::State& state) {
  const std::string reply = Reply();
  AircraftListReader reader;
  const ParseOptions options;
  int parsed = 0;
  for (auto _ : state) reader.ReadAircraftList(reply, 46372.5, options, [&](Tflight&) { ++parsed; });
  benchmark::DoNotOptimize(parsed);
  // The library multiplies this by the iterations and divides by the time: 2000 lines at 1 ms a
  // pass show as 2,000,000 per second.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kAircraft), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void ParseMergeKnown(benchmark::State& state) {
  FakeClock clock{UtcTimePoint(2026, 12, 16, 10)};
  TrafficCore core{clock, std::filesystem::temp_directory_path() / "traffic-bench-none"};
  core.countries.LoadCountriesFromText(kCountries);
  const std::string reply = Reply();
  AircraftListReader reader;
  // Read once, so the untimed first pass and each timed one merge at the same moment.
  const TDateTime now = core.Now();
  auto merge = [&](Tflight& f) { MergeFlight(core, f, now); };
  reader.ReadAircraftList(reply, now, core.parseOptions(), merge);  // all known from here on
  for (auto _ : state) reader.ReadAircraftList(reply, now, core.parseOptions(), merge);
  state.SetItemsProcessed(state.iterations() * kAircraft);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kAircraft), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ParseMergeKnown)->Unit(benchmark::kMillisecond);

// A program folder with an airline route file of every flight of the reply.
struct RouteFolder {
  // The path's initializer below runs before this body, so the folder name is ready here.
  RouteFolder() {
    std::filesystem::create_directories(path / "skarnel-routes");
    std::ofstream rte(path / "skarnel-routes" / "DLH.rte", std::ios::binary);
    rte << "[routes]\r\n";
    // The keys are the digits Line puts after "DLH": k = 0 writes 100=FRA-HAM for DLH100.
    for (int k = 0; k < kAircraft; ++k) rte << 100 + k << "=FRA-HAM\r\n";
  }
  ~RouteFolder() { std::filesystem::remove_all(path); }
  // The process id keeps two runs at once from sharing, and removing, one folder.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("traffic-bench-" + std::to_string(::getpid()));
};

// Every aircraft new: allocation, country, route look-up, label.
void ParseMergeNew(benchmark::State& state) {
  // Declared before the core, so the folder is removed only after the core is gone.
  RouteFolder folder;
  FakeClock clock{UtcTimePoint(2026, 12, 16, 10)};
  TrafficCore core{clock, folder.path};
  core.countries.LoadCountriesFromText(kCountries);
  const std::string reply = Reply();
  AircraftListReader reader;
  const TDateTime now = core.Now();
  auto merge = [&](Tflight& f) { MergeFlight(core, f, now); };
  for (auto _ : state) {
    // Emptying the table is not timed; without it, each pass after the first would meet known
    // aircraft.
    state.PauseTiming();
    core.table.ClearAllFlights();
    std::fill(core.table.atctrailused.begin(), core.table.atctrailused.end(), false);
    state.ResumeTiming();
    reader.ReadAircraftList(reply, now, core.parseOptions(), merge);
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kAircraft), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ParseMergeNew)->Unit(benchmark::kMillisecond);

void FullTick(benchmark::State& state) {
  FakeClock clock{UtcTimePoint(2026, 12, 16, 10)};
  TrafficCore core{clock, std::filesystem::temp_directory_path() / "traffic-bench-none"};
  core.countries.LoadCountriesFromText(kCountries);
  CannedHttp http;
  http.body = Reply();
  Feed feed{core, http};
  for (auto _ : state) {
    // Each tick comes one feed interval after the last; the first finds an empty table, as nothing
    // is merged beforehand.
    clock.advanceMs(kFeedIntervalMs);
    benchmark::DoNotOptimize(feed.Tick());
  }
  state.counters["aircraft"] = kAircraft;
}
BENCHMARK(FullTick)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
