// The signal explorer's work on the GUI thread: composing the page view of
// both tuners with the line window, zoom off (512 ms, 8-row sums) and zoom on
// (64 ms with markers), and the PRT analysis of one page (noise, 8 us reply
// pairs and an interrogator every 4 ms). Targets: a picture under 5 ms, an
// analysis under 1 s on one core using at most 16 MB while it runs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

#include "fixtures/pulse_page.h"
#include "receiver/explorer/line_picture.h"
#include "receiver/explorer/page_picture.h"
#include "receiver/explorer/prt_analysis.h"

using namespace pellwin;

namespace {

// Pages of both tuners whose noise reaches above the default squelch, so
// that many cells are drawn.
const std::vector<std::uint16_t>& Page(int tuner) {
  static const auto make = [](std::uint32_t seed) {
    PulsePageOptions o;
    o.noiseLevel = 20;
    o.seed = seed;
    return MakePulsePage(o);
  };
  static const std::vector<std::uint16_t> a = make(11), b = make(12);
  return tuner == 0 ? a : b;
}

void Pictures(benchmark::State& state) {
  const bool zoom = state.range(0) != 0;
  PageViewInput view;
  view.a = PageSamples{Page(0).data(), kExplorerPageSamples};
  view.b = PageSamples{Page(1).data(), kExplorerPageSamples};
  view.zoom = zoom;
  view.position = 14;
  view.white = {true, (14 * kPositionRows + 30) * kRowSamples + 200, Channel::A, 0, 0};
  view.red = {true, (14 * kPositionRows + 90) * kRowSamples + 260, Channel::B, 0, 0};
  view.pattern = ModeAPatternCode("7700");
  LineViewInput line;
  line.curves = {MarkerCurve(view.white, true, *view.a), MarkerCurve(view.red, false, *view.b)};
  line.aquaX = 300;
  line.magentaX = 340;
  Picture page, lines;
  for (auto _ : state) {
    ComposePageView(view, page);
    ComposeLineView(line, lines);
    benchmark::DoNotOptimize(page.pixels.data());
    benchmark::DoNotOptimize(lines.pixels.data());
  }
}
BENCHMARK(Pictures)->Arg(0)->ArgName("zoom_off")->Unit(benchmark::kMillisecond);
BENCHMARK(Pictures)->Arg(1)->ArgName("zoom_on")->Unit(benchmark::kMillisecond);

const std::vector<std::uint16_t>& AnalysisPage() {
  static const std::vector<std::uint16_t> page = MakePulsePage(PulsePageOptions{});
  return page;
}

void PrtAnalysis(benchmark::State& state) {
  const std::vector<std::uint16_t>& page = AnalysisPage();
  for (auto _ : state) {
    PrtReport report = BuildPrtReport(CountPulseSpacings(page.data(), kExplorerPageSamples, 12));
    benchmark::DoNotOptimize(report.lines.data());
    state.counters["best_us"] = report.bestMicros;
  }
}
BENCHMARK(PrtAnalysis)->Unit(benchmark::kMillisecond)->MinTime(3.0);

long MaxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // The analysis's own peak, before anything else has raised the process's:
  // one run after the page exists.
  AnalysisPage();
  const long before = MaxResidentKb();
  const PrtReport report = BuildPrtReport(CountPulseSpacings(AnalysisPage().data(), kExplorerPageSamples, 12));
  const long after = MaxResidentKb();
  std::printf("PRT analysis: best spacing %d us, %zu lines; peak memory while it ran: +%.1f MB\n",
              report.bestMicros, report.lines.size(), static_cast<double>(after - before) / 1024.0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
