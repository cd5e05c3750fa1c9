// The merge's look-up of a new aircraft in the aircraft database: 2000
// LookupOrCreateAircraft calls on a 100,000-row file, for addresses that
// have a row and for addresses without one (no row appended), with and
// without an index on `modes`. Figures are microseconds per call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/aircraft_db.h"
#include "fixtures/temp_folder.h"
#include "tools/core/aircraft_db.h"

using namespace torvask;

namespace {

constexpr int kRows = 100000;
constexpr int kCalls = 2000;

std::string Address(int k) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06X", 0x300000 + k);
  return hex;
}

// The two files, made once for all runs and removed at exit.
struct Files {
  Files() : dir(MakeTempFolder("aircraft-db-bench")) {
    for (const bool indexed : {false, true}) {
      TempAircraftDb db(dir / (indexed ? "indexed.sqb" : "plain.sqb"),
                        indexed ? TempAircraftDb::Variant::indexOnModes : TempAircraftDb::Variant::standard);
      db.addRows(kRows, [](int k) {
        return TempAircraftDb::Row{{"modes", Address(k)}, {"registration", "D-A" + std::to_string(k)},
                                   {"ICAOTypeCode", "B738"}, {"country", "Germany"}};
      });
    }
  }
  ~Files() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

Files& TheFiles() {
  static Files files;
  return files;
}

void LookupOrCreate(benchmark::State& state, bool indexed, bool found) {
  const bool sqlactive = true;
  FakeClock clock;
  AircraftDb db(sqlactive, clock, AircraftDbOptions{[] { return true; }, [] { return false; }, {}, {}});
  if (!db.OpenAircraftDatabase(TheFiles().dir / (indexed ? "indexed.sqb" : "plain.sqb"))) {
    state.SkipWithError("cannot open the database");
    return;
  }
  int k = 0;
  for (auto _ : state) {
    // Found: addresses spread over the table; not found: beyond it.
    const std::string address = Address(found ? (k * 49) % kRows : kRows + k);
    TAircraftIdent ident;
    bool newRow = false;
    benchmark::DoNotOptimize(db.LookupOrCreateAircraft(address, "t", "Germany", ident, newRow));
    ++k;
  }
  db.CloseAircraftDatabase();
}

void BM_FoundWithoutIndex(benchmark::State& s) { LookupOrCreate(s, false, true); }
void BM_NotFoundWithoutIndex(benchmark::State& s) { LookupOrCreate(s, false, false); }
void BM_FoundWithIndex(benchmark::State& s) { LookupOrCreate(s, true, true); }
void BM_NotFoundWithIndex(benchmark::State& s) { LookupOrCreate(s, true, false); }

BENCHMARK(BM_FoundWithoutIndex)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotFoundWithoutIndex)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoundWithIndex)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotFoundWithIndex)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
