#pragma once
// A canvas that draws nothing and keeps every call: texts, glyphs,
// primitives and list calls with the colour they were drawn in. It keeps a
// software copy of the projection, so raster positions and their validity
// come out as OpenGL would give them. Lists being compiled are recorded apart
// and can be read back by their number.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "gl/canvas.h"

struct RecordedText {
  std::string text;
  FontSize size = FontSize::Size10;
  Vec3f anchor;        // the point of the last raster-position call
  float dx = 0, dy = 0;  // pixels moved since then, before this text
  RasterPos window;    // where the text starts in the window
  CanvasColor color;   // taken, as in OpenGL, when the raster position was set
};

struct RecordedGlyph {
  int glyph = 0;
  Vec3f anchor;
  float dx = 0, dy = 0;  // offset of the lower-left corner from the anchor
  RasterPos window;      // lower-left corner in the window
  float xmove = 0, ymove = 0;
  CanvasColor color;
};

struct RecordedPrimitive {
  Primitive kind = Primitive::Lines;
  std::vector<Vec3f> vertices;
  CanvasColor color;
};

struct RecordedListCall {
  std::uint32_t list = 0;
  CanvasColor color;
};

struct CanvasRecord {
  std::vector<RecordedText> texts;
  std::vector<RecordedGlyph> glyphs;
  std::vector<RecordedPrimitive> primitives;
  std::vector<RecordedListCall> listCalls;
  void clear() { *this = CanvasRecord{}; }
};

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas();

  void setViewport(int x, int y, int width, int height) override;
  void loadPerspective(double fovyDeg, double aspect, double zNear, double zFar) override;
  void loadOrtho(double left, double right, double bottom, double top, double zNear,
                 double zFar) override;
  void loadIdentity() override;
  void translate(float x, float y, float z) override;
  void rotate(float angleDeg, float x, float y, float z) override;
  void clear(const CanvasColor& background) override;
  void setColor(const CanvasColor& color) override;
  void begin(Primitive kind) override;
  void vertex(float x, float y, float z) override;
  void end() override;
  void rasterPos(float x, float y, float z) override;
  void moveRaster(float dx, float dy) override;
  void drawText(std::string_view text, FontSize size) override;
  void drawGlyphBitmap(int glyph, float xmove, float ymove) override;
  RasterPos currentRaster() override;
  std::uint32_t genLists(int count) override;
  void beginList(std::uint32_t list) override;
  bool endList() override;
  void callList(std::uint32_t list) override;
  using Canvas::rasterPos;
  using Canvas::vertex;

  // The window position of a point under the current matrices.
  RasterPos project(const Vec3f& point) const;

  // What the frame drew (outside list compilation).
  const CanvasRecord& frame() const { return frame_; }
  CanvasRecord& frame() { return frame_; }
  // The contents of a compiled list; nullptr when it was never compiled.
  const CanvasRecord* list(std::uint32_t id) const;
  int listsCompiled() const { return listsCompiled_; }
  CanvasColor color() const { return color_; }
  CanvasColor background() const { return background_; }
  // The next lists ended report running out of memory.
  void setOutOfMemory(bool on) { outOfMemory_ = on; }

 private:
  using Matrix = std::array<double, 16>;  // column-major, as OpenGL keeps it
  CanvasRecord& target();
  void multiply(const Matrix& m);

  Matrix projection_{};
  Matrix modelview_{};
  std::array<int, 4> viewport_{0, 0, 1, 1};
  CanvasColor color_{1, 1, 1};
  CanvasColor background_{};
  CanvasColor rasterColor_{1, 1, 1};  // as OpenGL, the colour when the raster position was set
  Vec3f anchor_;
  RasterPos raster_;
  float dx_ = 0, dy_ = 0;
  bool inPrimitive_ = false;
  RecordedPrimitive current_;
  std::uint32_t nextList_ = 1;
  std::uint32_t compiling_ = 0;
  int listsCompiled_ = 0;
  bool outOfMemory_ = false;
  CanvasRecord frame_;
  std::map<std::uint32_t, CanvasRecord> lists_;
};
