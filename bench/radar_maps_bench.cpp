// Figures of the radar's plain drawing work: reading map files, compiling
// them (through a recording canvas), the range read-out and label blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "gl/recording_canvas.h"
#include "radar/frame/map_files.h"
#include "radar/frame/map_lists.h"
#include "radar/frame/primitives.h"
#include "radar/frame/trigo.h"

using namespace torvask;

namespace {

// An outline file of `sections` sections of 100 lines of 5 pairs each.
std::string OutlineText(int sections) {
  std::string s;
  for (int k = 0; k < sections; ++k) {
    // Types run from 1 to 30 and then repeat: section 30 is type 1 again, so 300 sections give ten
    // of each type.
    s += "$TYPE=" + std::to_string(k % 30 + 1) + "\n";
    for (int line = 0; line < 100; ++line) {
      for (int p = 0; p < 5; ++p) {
        s += std::to_string(50 + line * 0.01 + p * 0.001) + "+" + std::to_string(8 + p * 0.01);
        s += p < 4 ? ", " : "\n";
      }
    }
    s += "-1\n";
  }
  return s;
}

// One line per waypoint, its category cycling through 1 to 30; of 10000 waypoints, categories 1 to
// 10 get 334 each and the others 333.
std::string WaypointText(int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += "WP" + std::to_string(i) + ",Text," + std::to_string(i % 30 + 1) + ",x," +
         std::to_string(40 + i * 0.001) + "," + std::to_string(5 + i * 0.001) + ",\n";
  return s;
}

void BM_ParseOutlines(benchmark::State& state) {
  // Built before the loop, so that only the parsing is timed.
  const std::string text = OutlineText(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseOutlineText(text));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  // 100 lines of 5 pairs make 500 points a section: 15000 for 30 sections. A plain total, not a
  // rate.
  state.counters["points"] = double(state.range(0) * 500);
}
BENCHMARK(BM_ParseOutlines)->Arg(30)->Arg(300);

void BM_ParseWaypoints(benchmark::State& state) {
  const std::string text = WaypointText(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseWaypointText(text));
  state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseWaypoints)->Arg(10000);

void BM_CompileWaypointCategories(benchmark::State& state) {
  const auto waypoints = ParseWaypointText(WaypointText(10000));
  WaypointNameTable names;
  for (auto _ : state) {
    RecordingCanvas canvas;
    // The name table outlives the iteration while the canvas is new each time; the count goes back
    // to zero so that every round starts from the same state.
    names.count = 0;
    for (int k = 1; k <= kMapCategories; ++k) LoadWaypointFile(canvas, waypoints, k, names);
    benchmark::DoNotOptimize(canvas.frame().glyphs.size());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_CompileWaypointCategories);

void BM_RangeAndBearing(benchmark::State& state) {
  double lat = 53.63;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GcDistanceCourseDeg(lat, 9.99, 51.47, -0.46));
    // A slightly different input each time keeps the compiler from computing the result once and
    // reusing it; even a million rounds move the latitude by only 0.001 degrees.
    lat += 1e-9;
  }
}
BENCHMARK(BM_RangeAndBearing);

void BM_LabelBlocks2000(benchmark::State& state) {
  OverlayState st;
  st.height = 1000;
  const LabelColors colors{{1, 1, 1}, {0.5f, 0.5f, 0.5f}, {1, 0, 1}};
  const LabelLines lines{"$KLM1234", "350 450", "B738 EHAM", "", ""};
  for (auto _ : state) {
    RecordingCanvas canvas;
    canvas.setViewport(0, 0, 1600, 1000);
    canvas.loadOrtho(0, 1600, 0, 1000, 0, 128);
    // x stays within 100 to 1499 and y within 100 to 899, inside the 1600 x 1000 view. Label 1400
    // is back at x 100, but at y 300.
    for (int i = 0; i < 2000; ++i)
      DrawSymbolAndLabel(canvas, st, lines, 1, i % 8, false, float(100 + i % 1400),
                         float(100 + (i * 7) % 800), 0, colors);
    benchmark::DoNotOptimize(canvas.frame().texts.size());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_LabelBlocks2000);

}  // namespace

BENCHMARK_MAIN();
