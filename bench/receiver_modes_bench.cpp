// Throughput of the Mode-S decoder run on one core: magnitude page, noise
// estimate, preamble search, slicing, parity, table look-up and raw-frame
// formatting (into sinks that throw the frames away), over recordings held in
// memory: the real sample recording repeated, and a noisy synthetic one.
// Prints million samples per CPU-second, how many times real time that is for
// one tuner (2,000,000 samples a second), frames per buffer and peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "fixtures/iq_synth.h"
#include "receiver/table/flight_table.h"
#include "receiver/table/frame_entry.h"
#include "receiver/table/list_log.h"
#include "receiver/table/modes_demod_run.h"

using namespace pellwin;

namespace {

constexpr int kPages = 8;  // 4 s of signal per recording
constexpr std::size_t kPageBytes = 2 * static_cast<std::size_t>(kPageSamples);

// Listens to everything and keeps nothing, so every frame is formatted.
class DiscardSinks : public OutputSinks {
 public:
  std::uint64_t rawFrames = 0;
  bool AnySbsClient() const override { return true; }
  void SendToSbsClients(std::string_view) override {}
  bool RawClientConnected() const override { return true; }
  void SendToRawClient(std::span<const std::uint8_t>) override { ++rawFrames; }
  bool UdpSending() const override { return true; }
  void SendUdpFrame(std::span<const std::uint8_t>) override {}
};

std::vector<std::uint8_t> RealRecording() {
  // The project's copy of the recording (the build names the source folder;
  // __FILE__ may be relative under a compiler cache).
  const std::string path = SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin";
  std::vector<std::uint8_t> one;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) one.insert(one.end(), block, block + got);
    std::fclose(f);
  }
  if (one.empty()) return {};
  std::vector<std::uint8_t> all(kPages * kPageBytes);
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = one[k % one.size()];
  return all;
}

// Noise around magnitude 10 with 400 frames per buffer: squitters and
// all-call replies of 50 aircraft at random places and levels.
std::vector<std::uint8_t> SyntheticRecording() {
  IqSynth synth(kPages * static_cast<std::size_t>(kPageSamples));
  std::uint32_t state = 2024;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const std::size_t frames = 400 * kPages;
  const std::size_t spacing = synth.pairs() / frames;
  for (std::size_t k = 0; k < frames; ++k) {
    const std::uint32_t address = 0x3C0000 + (k % 50) * 4099;
    const SynthFrame frame = k % 3 == 0 ? MakeAllCall(address)
                                        : MakeSquitter(17, 5, address, {0x58, 0xC3, 0x82, static_cast<std::uint8_t>(k),
                                                                        0x90, 0xC8, 0xAC});
    synth.PlaceModeS(frame, k * spacing + next() % (spacing - 300), 20 + static_cast<int>(next() % 150));
  }
  synth.AddNoise(5, 77);
  return synth.Bytes();
}

struct Receiver {
  FakeClock clock{FakeClock::TimePoint{} + std::chrono::hours(24 * 20000), 0};
  DiscardSinks sinks;
  FlightTable table{sinks, clock};
  ReceiverList list{"."};
  FrameEntry entry{table, list, clock};
  ModeACTables tables;
  TunerDemodulator demod{Tuner::A, entry, tables};
  TunerControls controls;

  Receiver() {
    list.setListDown(false);  // "List" up: the aircraft table, no frame lines
    controls.modeS = true;
    controls.at1090MHz = true;
  }
  void RunPage(const std::vector<std::uint8_t>& iq, int page) { demod.Run(iq.data() + page * kPageBytes, kPageBytes, controls); }
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const std::vector<std::uint8_t>& Recording(int which) {
  static const std::vector<std::uint8_t> real = RealRecording();
  static const std::vector<std::uint8_t> synthetic = SyntheticRecording();
  return which == 0 ? real : synthetic;
}

void DecoderRun(benchmark::State& state) {
  const std::vector<std::uint8_t>& iq = Recording(static_cast<int>(state.range(0)));
  if (iq.empty()) {
    state.SkipWithError("recording missing");
    return;
  }
  Receiver rx;
  int page = 0;
  std::uint64_t pages = 0;
  const double cpuStart = CpuSeconds();
  for (auto _ : state) {
    rx.RunPage(iq, page);
    page = (page + 1) % kPages;
    ++pages;
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double samples = static_cast<double>(pages) * kPageSamples;
  state.SetItemsProcessed(static_cast<std::int64_t>(samples));
  state.counters["Msamples_per_cpu_s"] = samples / cpu / 1e6;
  state.counters["x_real_time"] = samples / cpu / 2e6;
  state.counters["frames_per_buffer"] = static_cast<double>(rx.sinks.rawFrames) / static_cast<double>(pages);
}
BENCHMARK(DecoderRun)->Arg(0)->ArgName("real")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DecoderRun)->Arg(1)->ArgName("synthetic")->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The stages alone, on the synthetic recording.
void Stage(benchmark::State& state) {
  const std::vector<std::uint8_t>& iq = Recording(1);
  MagnitudePage page;
  struct Count : ModeSHandler {
    int frames = 0;
    void ModeSFrame(const std::uint8_t*, int, int) override { ++frames; }
  } count;
  ComputeMagnitudes(iq.data(), page.size(), page.data());
  EstimateNoise(page.data(), page.size());
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: ComputeMagnitudes(iq.data(), page.size(), page.data()); break;
      case 1: benchmark::DoNotOptimize(EstimateNoise(page.data(), page.size())); break;
      default: SearchModeS(page.data(), page.size(), count); break;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPageSamples);
}
BENCHMARK(Stage)->Arg(0)->ArgName("magnitude")->Unit(benchmark::kMicrosecond);
BENCHMARK(Stage)->Arg(1)->ArgName("noise")->Unit(benchmark::kMicrosecond);
BENCHMARK(Stage)->Arg(2)->ArgName("search")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory (max resident set): %.1f MB, of which the two recordings in memory take %.1f MB\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0, 2.0 * kPages * kPageBytes / 1048576.0);
  return 0;
}
