// One radar frame of 2000 aircraft drawn with OpenGL into an offscreen
// framebuffer of 1280 x 1024 (fonts and glyphs from the shared lists),
// finished on the GPU each time, also over the textured globe; and the
// globe's texture made from world pictures of 4096 x 2048 and 5400 x 2700
// (decode, mipmaps, list). Needs a display (run it under xvfb-run); prints
// frames per second and milliseconds.
#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gl/gl_canvas.h"
#include "gl/shared_context.h"
#include "gl/texture_image.h"
#include "radar/frame/globe_texture.h"
#include "radar/frame/shared_lists.h"
#include "radar_bench_scene.h"

using namespace torvask;

namespace {

using namespace torvask::radar_frame;

// A world picture of that size with some detail, written once per size.
std::filesystem::path WorldPicture(int width, int height) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("radar-bench-world-" + std::to_string(width) + ".jpg");
  if (std::filesystem::exists(file)) return file;
  QImage picture(width, height, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(0.5, Qt::darkGreen);
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(picture.rect(), gradient);
  for (int x = 0; x < width; x += 37) painter.drawLine(x, 0, width - x, height);
  painter.end();
  picture.save(QString::fromStdString(file.string()), "JPEG", 90);
  return file;
}

// The texture and list of the globe from the picture: decode, upload with
// mipmaps, compile, as the start-up does.
void BM_InitTexture(benchmark::State& state) {
  SharedContextScope scope;
  if (!scope.ok()) {
    state.SkipWithError("no OpenGL share context");
    return;
  }
  const auto file = WorldPicture(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (TextureFromFile(file, texture) != TextureLoad::Loaded) {
      state.SkipWithError("picture not loaded");
      break;
    }
    const std::uint32_t list = CompileGlobeList(texture);
    glFinish();
    glDeleteLists(list, 1);
    glDeleteTextures(1, &texture);
  }
}

// The decode alone, at the texture's size.
void BM_DecodeWorldPicture(benchmark::State& state) {
  const auto file = WorldPicture(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(DecodeTextureImage(file, kTextureSizeCap));
}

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
  GLuint texture = 0;
  if (state.range(1)) {
    glGenTextures(1, &texture);
    TextureFromFile(WorldPicture(4096, 2048), texture);
    scene.globals.textureList = CompileGlobeList(texture);
    scene.controls.world = true;
    scene.controls.autoheight = false;
  }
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
  if (texture) {
    glDeleteLists(scene.globals.textureList, 1);
    glDeleteTextures(1, &texture);
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_GlFrame2000Aircraft)
    ->Args({0, 0})
    ->Args({5, 0})
    ->Args({0, 1})
    ->ArgNames({"separation", "globe"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWorldPicture)
    ->Args({4096, 2048})
    ->Args({5400, 2700})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_InitTexture)
    ->Args({4096, 2048})
    ->Args({5400, 2700})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
