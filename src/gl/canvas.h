#pragma once
// The drawing surface of the globe windows: the few fixed-function calls a
// frame and the display lists are made of. GlCanvas makes the real OpenGL
// calls on the current context; RecordingCanvas keeps what was drawn (with
// a software copy of the projection) so that frames can be checked without
// pixels.
//
// Texts are Windows-1252 bytes, one character a byte. Raster positions are
// window pixels with y from the bottom, as OpenGL reports them.
#include <array>
#include <cstdint>
#include <string_view>

struct CanvasColor {
  float r = 0, g = 0, b = 0;
  bool operator==(const CanvasColor&) const = default;
};

struct Vec3f {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3f&) const = default;
};

// The current raster position and whether it is valid (an invalid position
// draws no bitmaps, and moves of it are ignored).
struct RasterPos {
  float x = 0, y = 0;
  bool valid = false;
};

// The three bitmap fonts.
enum class FontSize { Size10, Size12, Size18 };

// "12" and "18" pick those fonts, every other text the font of size 10.
FontSize FontSizeOf(std::string_view size);
// Horizontal step of one character of a font, in pixels.
int FontStep(FontSize size);

enum class Primitive { Lines, LineStrip, Quads };

// Number of symbol glyphs the canvas knows (indices 0..15).
inline constexpr int kGlyphCount = 16;
// One 8x8 glyph: row bytes from the bottom row up, bit 7 the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, 8>;
using GlyphTable = std::array<GlyphRows, kGlyphCount>;

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Frame set-up. Each projection call replaces the projection matrix.
  virtual void setViewport(int x, int y, int width, int height) = 0;
  virtual void loadPerspective(double fovyDeg, double aspect, double zNear, double zFar) = 0;
  virtual void loadOrtho(double left, double right, double bottom, double top, double zNear,
                         double zFar) = 0;
  // Model-view: identity, then translations and rotations multiplied on the right.
  virtual void loadIdentity() = 0;
  virtual void translate(float x, float y, float z) = 0;
  virtual void rotate(float angleDeg, float x, float y, float z) = 0;
  // Clears colour and depth, the background with alpha 0. (The recording
  // canvas starts a new frame record here.)
  virtual void clear(const CanvasColor& background) = 0;

  virtual void setColor(const CanvasColor& color) = 0;

  virtual void begin(Primitive kind) = 0;
  virtual void vertex(float x, float y, float z) = 0;
  virtual void end() = 0;

  virtual void rasterPos(float x, float y, float z) = 0;
  // Moves the raster position without drawing.
  virtual void moveRaster(float dx, float dy) = 0;
  // Text at the raster position, which advances by the font's step a character.
  virtual void drawText(std::string_view text, FontSize size) = 0;
  // The 8x8 glyph with its lower-left corner at the raster position, which
  // then moves by (xmove, ymove).
  virtual void drawGlyphBitmap(int glyph, float xmove, float ymove) = 0;
  // The glyph centred on the raster position, which ends where it was.
  virtual void drawGlyphCentred(int glyph);
  virtual RasterPos currentRaster() = 0;

  // Display lists. A list being compiled records the calls instead of
  // drawing them; endList is false when the list ran out of memory.
  virtual std::uint32_t genLists(int count) = 0;
  virtual void beginList(std::uint32_t list) = 0;
  virtual bool endList() = 0;
  virtual void callList(std::uint32_t list) = 0;

  // Conveniences made of the calls above.
  void vertex(const Vec3f& v) { vertex(v.x, v.y, v.z); }
  void rasterPos(const Vec3f& v) { rasterPos(v.x, v.y, v.z); }
  void line(const Vec3f& a, const Vec3f& b);
};
