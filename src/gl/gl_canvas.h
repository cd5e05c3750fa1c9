#pragma once
// The canvas on the current OpenGL context: fixed-function calls of
// OpenGL 1.1 and GLU. A context must be current while it is used.
#include <array>
#include <cstdint>

#include "gl/bitmap_font.h"
#include "gl/canvas.h"
#include "gl/glyph_atlas.h"

// Display lists, glyph rows and the atlas a GL canvas draws texts and
// glyphs with. A base of 0 means the lists are not made (yet).
//
// With an atlas, a frame's texts and glyphs are quads of the atlas texture
// at the pixels glBitmap would have set, and the canvas's own lines and
// quads sample the atlas's ink texel: the whole frame then keeps one pixel
// state. (A software driver stores that state anew with every change, and
// keeps what a frame stored until it reuses the frame's buffers: a bitmap
// per character made it grow with every text drawn.) Display lists, and
// texts compiled into them, still use the font and glyph lists.
struct GlDrawLists {
  std::uint32_t font10 = 0, font12 = 0, font18 = 0;  // 256 lists each, one per character code
  std::uint32_t glyphs = 0;                          // 16 lists, one per glyph, centred
  const GlyphTable* glyphRows = nullptr;             // for glyphs drawn with other moves
  std::uint32_t atlasTexture = 0;                    // 0: no atlas, bitmaps as above
  const GlyphAtlas* atlas = nullptr;
};

class GlCanvas : public Canvas {
 public:
  explicit GlCanvas(const GlDrawLists& lists = {});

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
  void drawGlyphCentred(int glyph) override;
  RasterPos currentRaster() override;
  std::uint32_t genLists(int count) override;
  void beginList(std::uint32_t list) override;
  bool endList() override;
  void callList(std::uint32_t list) override;
  using Canvas::rasterPos;
  using Canvas::vertex;

  const GlDrawLists& lists() const { return lists_; }
  void setLists(const GlDrawLists& lists);

 private:
  bool drawsFromAtlas() const { return lists_.atlas && lists_.atlasTexture != 0 && !compiling_; }
  void enterAtlasState();
  void leaveAtlasState();
  // The bitmaps at the raster position as glBitmap calls with these moves
  // would draw them, in the raster colour; the position then moves the same.
  void drawAtlasCells(const AtlasCell* const* cells, int count, float xmove, float ymove);

  GlDrawLists lists_;
  bool compiling_ = false;
  bool atlasState_ = false;  // the atlas texture and the alpha test are on
  float inkU_ = 0, inkV_ = 0;  // texture coordinates of the atlas's ink texel
  std::array<float, 4> colour_{};  // the current colour, when known
  bool colourKnown_ = false;
};

// Compiles a font into 256 consecutive lists (list base + code draws that
// character); returns the base, 0 when no lists could be reserved.
std::uint32_t CompileFontLists(const BitmapFont& font);
// Uploads the atlas into a new texture (nearest texels, no mipmaps);
// returns its name, 0 when none could be made.
std::uint32_t UploadGlyphAtlas(const GlyphAtlas& atlas);
// Compiles the 16 glyphs, each centred on the raster position, into 16
// consecutive lists through the canvas; returns the base.
std::uint32_t CompileGlyphLists(Canvas& canvas);
// Drops every pending OpenGL error.
void ClearGlErrors();
