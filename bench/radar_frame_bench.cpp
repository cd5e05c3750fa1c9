// One radar frame of 2000 aircraft through the recording canvas: the logic
// of the frame (classes, colours, window points, vectors, trails, overlay
// texts) without OpenGL; and the two-pass frame with labels, the stack list
// of 2000 lines, the strip and the read-out. Prints frames per second.
#include <benchmark/benchmark.h>

#include "gl/recording_canvas.h"
#include "radar_bench_scene.h"

namespace {

using namespace torvask::radar_frame;

// Keeps the projection (raster positions come out as with the recording
// canvas) but records nothing: the frame's own logic alone.
class ProjectingCanvas : public RecordingCanvas {
 public:
  void begin(Primitive) override {}
  void vertex(float, float, float) override {}
  void end() override {}
  void drawText(std::string_view text, FontSize size) override {
    moveRaster(float(FontStep(size) * int(text.size())), 0);
  }
  void drawGlyphBitmap(int, float xmove, float ymove) override { moveRaster(xmove, ymove); }
  void callList(std::uint32_t) override {}
  using RecordingCanvas::vertex;
};

template <typename CanvasType>
void Run(benchmark::State& state, int separationMode, bool labels = false) {
  BenchScene scene(separationMode);
  if (labels) scene.addLabels();
  CanvasType canvas;
  scene.draw(canvas);
  for (auto _ : state) benchmark::DoNotOptimize(scene.draw(canvas));
  const double frames = double(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_Frame2000Aircraft(benchmark::State& state) { Run<RecordingCanvas>(state, 0); }
void BM_Frame2000AircraftWithSeparationCircles(benchmark::State& state) {
  Run<RecordingCanvas>(state, 5);
}
void BM_Frame2000AircraftLogicOnly(benchmark::State& state) { Run<ProjectingCanvas>(state, 0); }
void BM_TwoPassFrame2000AircraftWithLabels(benchmark::State& state) {
  Run<RecordingCanvas>(state, 0, true);
}
void BM_TwoPassFrame2000AircraftWithLabelsLogicOnly(benchmark::State& state) {
  Run<ProjectingCanvas>(state, 0, true);
}

}  // namespace

BENCHMARK(BM_Frame2000Aircraft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000AircraftWithSeparationCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame2000AircraftLogicOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPassFrame2000AircraftWithLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPassFrame2000AircraftWithLabelsLogicOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
