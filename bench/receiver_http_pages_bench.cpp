// The cost of one HTTP table page over 300 aircraft: the copy of what pages
// 1 and 2 show (the time the table lock is held), writing the lines and
// deflating them for "?gzip=1".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "receiver/output/http_page_lines.h"
#include "receiver/output/http_pages.h"
#include "receiver/output/http_pages_deflate.h"

using namespace pellwin;

namespace {

constexpr int kAircraft = 300;

// Aircraft as an airborne ADS-B transponder fills them: position, altitude,
// velocity and a few Comm-B fields known, the rest unknown.
struct Setup {
  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 12, 0, 0)};
  FlightTable table{sinks, clock};

  Setup() {
    for (int i = 0; i < kAircraft; ++i) {
      TFlight& f = table[i];
      f.valid = true;
      char icao[8];
      std::snprintf(icao, sizeof icao, "%06X", 0x400000 + i * 7);
      f.icao = icao;
      f.callsign = "BAW" + std::to_string(100 + i) + "  ";
      f.category = "A3";
      f.squawk = "1234";
      f.altitude = 1000 + 100 * i;
      f.altlabel = "F" + std::to_string(10 + i);
      f.lat = 50.0 + i / 997.0;
      f.lon = -3.0 + i / 331.0;
      f.track = i % 360;
      f.gspeed = 300 + i % 100;
      f.vrate = (i % 7 - 3) * 640;
      f.fs = 0;
      f.ca = 5;
      f.nic = 8;
      f.nacv = 1;
      f.selalt = 35000;
      f.ias = 280;
      f.mach = 780;
      f.bds40seen = 1;
      f.tc31seen = 1;
      f.lastupdate = 1'797'000'000 + i;
    }
  }
};

void BM_CopyPageRows(benchmark::State& state) {
  Setup s;
  PageRows rows;
  for (auto _ : state) {
    rows.copyFrom(s.table);
    benchmark::DoNotOptimize(rows.begin());
  }
}
BENCHMARK(BM_CopyPageRows);

void BM_WriteTablePage(benchmark::State& state, HttpPage page) {
  Setup s;
  std::string text;
  for (auto _ : state) {
    text.clear();
    WriteTablePage(text, page, s.table, "STATION1");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_WriteTablePage, table1, HttpPage::Table1);
BENCHMARK_CAPTURE(BM_WriteTablePage, qbhoj0, HttpPage::Qbhoj0);

void BM_DeflatePage(benchmark::State& state, HttpPage page) {
  Setup s;
  const std::string text = BuildTablePage(page, s.table, "STATION1");
  for (auto _ : state) benchmark::DoNotOptimize(RawDeflate(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_DeflatePage, table1, HttpPage::Table1);
BENCHMARK_CAPTURE(BM_DeflatePage, qbhoj0, HttpPage::Qbhoj0);

}  // namespace

BENCHMARK_MAIN();
