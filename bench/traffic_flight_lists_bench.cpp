// The flight-list pass of a feed tick over a full table (every aircraft
// listed, user colours on in both windows, the altitude filter on, the
// no-position log on), and the refill of a stack list of 2000 lines as each
// frame does it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "fixtures/temp_folder.h"
#include "traffic/core/flight_lists.h"
#include "traffic/core/nopos_log.h"
#include "traffic/core/stack_list_model.h"

using namespace torvask;

namespace {

constexpr TDateTime kNow = 46000.5;

// The per-window colour caches the pass writes, as the radar windows keep them.
struct CachingRadar : NoRadarWindows {
  CachingRadar() {
    for (auto& c : colours) c.resize(kMaxFlights);
    for (auto& u : userColored) u.resize(kMaxFlights);
  }
  void setFlightColour(int tag, int index, const ColorTriple& colour) override {
    colours[std::size_t(tag - 1)][std::size_t(index)] = colour;
  }
  void setWindowUserColored(int tag, int index, bool colored) override {
    userColored[std::size_t(tag - 1)][std::size_t(index)] = colored;
  }
  std::vector<ColorTriple> colours[2];
  std::vector<std::uint8_t> userColored[2];
};

void FillTable(FlightTable& table) {
  for (int i = 0; i < kMaxFlights; ++i) {
    Tflight& f = table.flights[std::size_t(i)];
    f.hex = std::to_string(0x3C0000 + i);
    f.label = (i % 3 ? "DLH" : "BAW") + std::to_string(100 + i);
    f.callsign = f.label;
    f.registration = "D-A" + std::to_string(1000 + i);
    f.actype = "A320";
    f.squawk = std::to_string(1000 + i % 7000);
    f.altlabel = "F" + std::to_string(100 + i % 300);
    f.vrate = i % 2 ? "+12" : "-8";
    f.gspeed = "420";
    f.track = std::to_string(i % 360);
    f.lattext = i % 2 ? "53.5" : "";
    f.lontext = i % 2 ? "10.0" : "";
    f.nopos = i % 2 == 0;
    f.active = 1;
    f.dropped = false;
    f.released = false;
    f.updlog = true;
    f.lastseen = kNow;
  }
}

FlightListInputs Inputs() {
  FlightListInputs in;
  in.allAircraft = true;
  in.filterDown = true;
  in.limits[0] = {"GND", "350"};
  for (auto& w : in.colours) {
    w.climbing = w.descending = true;
    for (int k = 0; k < kListUserColours; ++k) {
      w.user[std::size_t(k)] = true;
      w.userText[std::size_t(k)] = "DLH1" + std::to_string(k);
    }
  }
  in.logOpen = in.logWithoutPosition = true;
  return in;
}

void BM_FlightListPass(benchmark::State& state) {
  CachingRadar radar;
  FlightTable table(radar);
  FillTable(table);
  const ColourTables colours = DefaultColourTables();
  const FlightListInputs in = Inputs();
  FlightListResult out;
  for (auto _ : state) {
    UpdateFlightListLines(table, colours, in, kNow, kNow - 0.001, kNow - 0.01, out);
    benchmark::DoNotOptimize(out.lines.data());
  }
  state.counters["lines"] = double(out.lines.size());
  state.counters["logLines"] = double(out.logLines.size());
}
BENCHMARK(BM_FlightListPass)->Unit(benchmark::kMillisecond);

// The same with the log lines appended to the log file.
void BM_FlightListPassWithLog(benchmark::State& state) {
  CachingRadar radar;
  FlightTable table(radar);
  FillTable(table);
  const ColourTables colours = DefaultColourTables();
  const FlightListInputs in = Inputs();
  FlightListResult out;
  const std::filesystem::path dir = MakeTempFolder("flight-lists-bench");
  NoPositionLog log;
  log.Start(dir / "bench.bst");
  int passes = 0;
  for (auto _ : state) {
    UpdateFlightListLines(table, colours, in, kNow, kNow - 0.001, kNow - 0.01, out);
    log.Append(out.logLines);
    if (++passes % 200 == 0) {
      // Keep the file small: start it afresh now and then, untimed.
      state.PauseTiming();
      log.Start(dir / "bench.bst");
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlightListPassWithLog)->Unit(benchmark::kMillisecond);

void BM_StackListRefill(benchmark::State& state) {
  FlightTable table;
  FillTable(table);
  std::vector<std::string> lines;
  for (int i = 0; i < kMaxFlights; ++i)
    lines.push_back(NoPositionLine(table.flights[std::size_t(i)], i, ListSortKey::altitude) + "@" +
                    std::to_string(i));
  std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
  StackListModel stack;
  auto refill = [&] {
    stack.beginUpdate();
    for (const std::string& line : lines) stack.add(line);
    stack.restoreView();
    stack.setCaption(std::to_string(stack.count()) + " stack flights #1");
    stack.endUpdate();
  };
  refill();
  stack.select(1000);  // the selection is looked for in every refill
  for (auto _ : state) {
    refill();
    benchmark::DoNotOptimize(stack.lines().data());
  }
}
BENCHMARK(BM_StackListRefill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
