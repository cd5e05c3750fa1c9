// Throughput of the decoding path behind the demodulators: parity, table
// look-up, confirmation and filing of a frame, and the 2 s decode pass.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "receiver/table/decode_pass.h"
#include "receiver/table/frame_entry.h"
#include "receiver/decoder/modes_crc.h"

using namespace pellwin;

namespace {

using Frame = std::array<std::uint8_t, 14>;

Frame Identification(std::uint32_t address) {
  Frame f = {0x8D, 0, 0, 0, 0x20, 0x2C, 0xC3, 0x71, 0xC3, 0x2C, 0xE0, 0, 0, 0};
  f[1] = static_cast<std::uint8_t>(address >> 16);
  f[2] = static_cast<std::uint8_t>(address >> 8);
  f[3] = static_cast<std::uint8_t>(address);
  const std::uint32_t p = ModeSParity(f.data());
  f[11] = static_cast<std::uint8_t>(p >> 16);
  f[12] = static_cast<std::uint8_t>(p >> 8);
  f[13] = static_cast<std::uint8_t>(p);
  return f;
}

struct Setup {
  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 12, 0, 0)};
  FlightTable table{sinks, clock};
  ReceiverList list{std::filesystem::temp_directory_path()};
  FrameEntry entry{table, list, clock};
  std::vector<Frame> frames;

  explicit Setup(int aircraft) {
    entry.switches.mainVisible = false;
    entry.BeginBuffer(Tuner::A);
    for (int n = 0; n < aircraft; ++n) {
      frames.push_back(Identification(0x400000 + static_cast<std::uint32_t>(n) * 7919));
      entry.ModeSFrame(Tuner::A, frames.back().data(), 0, 45);
    }
  }
};

void BM_Parity(benchmark::State& state) {
  const Frame f = Identification(0x4840D6);
  for (auto _ : state) benchmark::DoNotOptimize(ModeSParity(f.data()));
}
BENCHMARK(BM_Parity);

// A frame of a known aircraft, nobody listening: parity, look-up among the
// table's aircraft, filing.
void BM_KnownAircraftFrame(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.entry.ModeSFrame(Tuner::A, s.frames[k].data(), 0, 45));
    if (++k == s.frames.size()) k = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_KnownAircraftFrame)->Arg(1)->Arg(300)->Arg(1999);

// Noise that passes the format filter: an address/parity reply of an unknown
// address creates (or takes over) an unconfirmed entry.
void BM_UnknownReply(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  Frame reply = {0x20, 0x00, 0x0C, 0x38, 0x12, 0x34, 0x56};
  std::uint8_t n = 0;
  for (auto _ : state) {
    reply[6] = ++n | 1;
    benchmark::DoNotOptimize(s.entry.ModeSFrame(Tuner::A, reply.data(), 0, 45));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_UnknownReply)->Arg(0)->Arg(300);

// The 2 s decode pass over a table whose aircraft each filed one frame.
void BM_DecodePass(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    for (const Frame& f : s.frames) s.entry.ModeSFrame(Tuner::A, f.data(), 0, 45);
    state.ResumeTiming();
    DecodePass(s.table);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodePass)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
