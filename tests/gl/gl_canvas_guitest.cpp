// Texts and glyphs drawn from the atlas, read back from Mesa pixel by pixel:
// the same pixels, depth and raster position as the bitmaps of the font and
// glyph lists; and a frame full of texts leaves the driver little to keep.
#include "gl/gl_canvas.h"

#include <GL/gl.h>
#include <malloc.h>

#include <QImage>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gl/shared_context.h"

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_ASAN 1
#endif
#endif
#ifdef SUITE_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// Before the test main creates the QApplication.
const bool kPrepared = (PrepareSharedOpenGL(), true);

constexpr int kWidth = 320, kHeight = 160;

GlyphTable TestGlyphs() {
  GlyphTable glyphs{};
  for (std::size_t g = 0; g < glyphs.size(); ++g)
    for (std::size_t r = 0; r < 8; ++r) glyphs[g][r] = std::uint8_t(0x81 | (g * 37 + r * 11));
  return glyphs;
}

// Bytes the program has taken from the heap, the driver's included.
std::size_t HeapInUse() {
#ifdef SUITE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

class GlCanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<SharedContextScope>();
    if (!scope_->ok()) GTEST_SKIP() << "no OpenGL here";
    fonts_ = {RasteriseFont(FontSize::Size10), RasteriseFont(FontSize::Size12),
              RasteriseFont(FontSize::Size18)};
    plain_.font10 = CompileFontLists(fonts_[0]);
    plain_.font12 = CompileFontLists(fonts_[1]);
    plain_.font18 = CompileFontLists(fonts_[2]);
    plain_.glyphRows = &glyphs_;
    GlCanvas compiler(plain_);
    plain_.glyphs = CompileGlyphLists(compiler);
    atlasImage_ = BuildGlyphAtlas({&fonts_[0], &fonts_[1], &fonts_[2]}, glyphs_);
    withAtlas_ = plain_;
    withAtlas_.atlasTexture = UploadGlyphAtlas(atlasImage_);
    withAtlas_.atlas = &atlasImage_;
    ASSERT_NE(withAtlas_.atlasTexture, 0u);
    target_ = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                         QOpenGLFramebufferObject::Depth);
    target_->bind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  }
  void TearDown() override {
    if (!target_) return;
    target_->release();
    target_.reset();
    GLuint texture = withAtlas_.atlasTexture;
    glDeleteTextures(1, &texture);
    for (GLuint base : {plain_.font10, plain_.font12, plain_.font18}) glDeleteLists(base, 256);
    glDeleteLists(plain_.glyphs, kGlyphCount);
  }

  static void Overlay(Canvas& c) {
    c.setViewport(0, 0, kWidth, kHeight);
    c.loadOrtho(0, kWidth, 0, kHeight, -1, 1);
    c.loadIdentity();
    c.clear({0, 0, 0});
  }

  QImage picture() {
    glFinish();
    return target_->toImage().convertToFormat(QImage::Format_RGB32);
  }

  GlyphTable glyphs_ = TestGlyphs();
  std::array<BitmapFont, 3> fonts_;
  GlDrawLists plain_, withAtlas_;
  GlyphAtlas atlasImage_;
  std::unique_ptr<SharedContextScope> scope_;
  std::unique_ptr<QOpenGLFramebufferObject> target_;
};

// Every kind of bitmap the frames draw, with what it rests on: positions
// between pixels and left of the window, three colours, a colour changed
// after the position, a quad nearer than a text, glyphs with their moves
// and texts that go on from where the moves left the position, lines and
// a text in a display list.
std::vector<RasterPos> DrawBitmapScene(GlCanvas& c, std::uint32_t list) {
  std::vector<RasterPos> positions;
  std::string all;
  for (int code = 32; code < 256; ++code) all += char(code);
  c.setColor({1, 1, 0});
  c.rasterPos(2.4f, 140.6f, 0);
  c.drawText(all.substr(0, 50), FontSize::Size10);
  positions.push_back(c.currentRaster());
  c.rasterPos(-7.5f, 120.2f, 0);
  c.drawText(all.substr(50, 50), FontSize::Size12);
  positions.push_back(c.currentRaster());
  c.setColor({0, 1, 1});
  c.rasterPos(3.9999f, 95, 0.25f);
  c.setColor({1, 0, 0});  // the text keeps the colour of its position
  c.drawText(all.substr(100, 26), FontSize::Size18);
  positions.push_back(c.currentRaster());
  c.setColor({0.5f, 0.25f, 1});
  c.rasterPos(10, 60.5f, 0);
  c.drawText(all.substr(126), FontSize::Size10);
  // A quad in front of part of the next text.
  c.setColor({0, 0, 1});
  c.begin(Primitive::Quads);
  c.vertex(40, 20, 0.5f);
  c.vertex(70, 20, 0.5f);
  c.vertex(70, 45, 0.5f);
  c.vertex(40, 45, 0.5f);
  c.end();
  c.setColor({1, 1, 1});
  c.rasterPos(20.7f, 30, -0.5f);
  c.drawText("BEHIND THE QUAD", FontSize::Size12);
  for (int g = 0; g < kGlyphCount; ++g) {
    c.setColor({float(g % 2), 1, float(g % 3) / 2});
    c.rasterPos(180.3f + float(g % 8) * 16, 20.6f + float(g / 8) * 16, 0);
    c.drawGlyphCentred(g);
    c.drawGlyphBitmap(g, 9, 1);
    c.drawText("ab", FontSize::Size10);
    positions.push_back(c.currentRaster());
  }
  c.setColor({0, 1, 0});
  c.line({0, 5, 0}, {kWidth, 12, 0});
  c.callList(list);
  c.rasterPos(200, 5, 0);
  c.drawText("after the list", FontSize::Size10);
  return positions;
}

std::uint32_t CompileTextList(GlCanvas& c) {
  const std::uint32_t list = c.genLists(1);
  c.beginList(list);
  c.setColor({1, 0.5f, 0});
  c.rasterPos(150, 75, 0);
  c.drawText("IN A LIST", FontSize::Size12);
  c.moveRaster(4, -4);
  c.drawGlyphBitmap(3, 10, 0);
  c.endList();
  return list;
}

TEST_F(GlCanvasTest, AtlasDrawsThePixelsOfTheBitmaps) {
  GlCanvas reference(plain_), canvas(withAtlas_);
  const std::uint32_t list = CompileTextList(canvas);

  Overlay(reference);
  const std::vector<RasterPos> referencePositions = DrawBitmapScene(reference, list);
  const QImage expected = picture();
  Overlay(canvas);
  const std::vector<RasterPos> positions = DrawBitmapScene(canvas, list);
  const QImage drawn = picture();
  glDeleteLists(list, 1);

  int lit = 0, differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (expected.pixel(x, y) != qRgb(0, 0, 0)) ++lit;
      if (expected.pixel(x, y) != drawn.pixel(x, y)) {
        if (differing < 10)
          ADD_FAILURE() << "pixel " << x << "," << (kHeight - 1 - y) << ": " << std::hex
                        << drawn.pixel(x, y) << " instead of " << expected.pixel(x, y);
        ++differing;
      }
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 3000);  // the scene drew something
  ASSERT_EQ(positions.size(), referencePositions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EXPECT_EQ(positions[i].valid, referencePositions[i].valid) << i;
    EXPECT_EQ(positions[i].x, referencePositions[i].x) << i;
    EXPECT_EQ(positions[i].y, referencePositions[i].y) << i;
  }
}

TEST_F(GlCanvasTest, InvalidPositionDrawsNothing) {
  GlCanvas canvas(withAtlas_);
  Overlay(canvas);
  canvas.setColor({1, 1, 1});
  canvas.rasterPos(10, 10, 5);  // beyond the far plane
  ASSERT_FALSE(canvas.currentRaster().valid);
  canvas.drawText("NOTHING", FontSize::Size18);
  canvas.drawGlyphCentred(2);
  const QImage drawn = picture();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(drawn.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

// A software driver keeps what a frame stored until it draws into the same
// buffers again, and stores its whole pixel state anew for every bitmap, and
// for every change of a colour shared by a textured drawing's vertices.
TEST_F(GlCanvasTest, FrameOfTextsLeavesTheDriverLittleToKeep) {
  GlCanvas canvas(withAtlas_);
  const auto frame = [&](int texts) {
    Overlay(canvas);
    for (int i = 0; i < texts; ++i) {
      const Vec3f at{float(i % 40) * 8.1f, float(i / 40) * 11.3f, 0};
      canvas.setColor({float(i % 3) / 2, float(i % 5) / 4, 1});
      canvas.rasterPos(at);
      canvas.drawText("DLH" + std::to_string(1000 + i), FontSize::Size10);
      canvas.drawGlyphCentred(i % kGlyphCount);
      canvas.setColor({1, 1, 1});
      canvas.line(at, {at.x + 5, at.y + 5, 0});
    }
    glFinish();
  };
  frame(50);  // the driver's first drawings of this kind
  frame(0);   // lets go of them
  const std::size_t before = HeapInUse();
  frame(600);
  const std::size_t kept = HeapInUse() - std::min(before, HeapInUse());
  EXPECT_LT(kept, std::size_t(16) << 20) << kept / 1024 << " KiB kept after 600 texts";
}

}  // namespace
