// One radar frame of 2000 aircraft drawn with OpenGL into an offscreen
// framebuffer of 1280 x 1024 (fonts and glyphs from the shared lists),
// finished on the GPU each time. Needs a display (run it under xvfb-run);
// prints frames per second.
#include <GL/gl.h>
#include <QApplication>
#include <QOpenGLFramebufferObject>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "gl/gl_canvas.h"
#include "gl/shared_context.h"
#include "radar/frame/shared_lists.h"
#include "radar_bench_scene.h"

using namespace torvask;

namespace {

using namespace torvask::radar_frame;

void BM_GlFrame2000Aircraft(benchmark::State& state) {
  if (!EnsureFontAndGlyphLists()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  SharedContextScope scope;
  if (!scope.ok()) {
    state.SkipWithError("no OpenGL share context");
    return;
  }
  BenchScene scene(static_cast<int>(state.range(0)));
  QOpenGLFramebufferObject target(scene.fields.width, scene.fields.height,
                                  QOpenGLFramebufferObject::CombinedDepthStencil);
  target.bind();
  GlCanvas canvas(SharedRadarLists().draw);
  scene.draw(canvas);
  glFinish();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.draw(canvas));
    glFinish();
  }
  target.release();
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GlFrame2000Aircraft)->Arg(0)->Arg(5)->ArgName("separation")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fputs("radar_glframe_bench needs a display: run it under xvfb-run -a\n", stderr);
    return 0;
  }
  PrepareSharedOpenGL();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
