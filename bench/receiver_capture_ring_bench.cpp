// Throughput of the reader path: the block copy into a capture ring, and a
// full-speed replay through a reader thread into the ring. One tuner needs
// 4,000,000 bytes a second (2,000,000 I/Q pairs).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "receiver/device/capture_ring.h"
#include "receiver/device/reader_thread.h"
#include "receiver/device/replay_device.h"

using namespace pellwin;

namespace {

constexpr double kTunerBytesPerSecond = 4'000'000.0;

void BM_RingWrite(benchmark::State& state) {
  CaptureRing ring;
  std::vector<std::uint8_t> block(static_cast<std::size_t>(state.range(0)), 0x80);
  for (auto _ : state) {
    ring.write(block.data(), block.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / kTunerBytesPerSecond,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RingWrite)->Arg(8192)->Arg(1000);

// Replay of the recording at full speed until 50 buffers (25.6 s of signal) are handed over.
void BM_ReplayIntoRing(benchmark::State& state) {
  ReplayOptions options;
  // The project's copy of the recording (the build names the source folder;
  // __FILE__ may be relative under a compiler cache).
  options.files = {SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin"};
  options.pace = ReplayPace::Full;
  constexpr std::uint64_t kBuffers = 50;
  for (auto _ : state) {
    ReplayDevice device(options);
    SdrHandle handle = nullptr;
    if (device.open(handle, 0) != 0) {
      state.SkipWithError("recording missing");
      return;
    }
    CaptureRing ring;
    std::mutex mutex;
    std::condition_variable done;
    ring.setReadyHandler([&](int) {
      if (ring.completed() >= kBuffers) done.notify_all();
    });
    ReaderThread reader(device, handle, ring);
    reader.start();
    {
      std::unique_lock lock(mutex);
      done.wait_for(lock, std::chrono::seconds(60), [&] { return ring.completed() >= kBuffers; });
    }
    reader.stop();
  }
  double bytes = static_cast<double>(state.iterations()) * kBuffers * CaptureRing::kBufferSize;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["x_real_time"] = benchmark::Counter(bytes / kTunerBytesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayIntoRing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
