#include "gl/gl_canvas.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A raster move is a glBitmap of no size. Such a call compiled into a list
// with a null bitmap is recorded by Mesa as out of memory, so moves always
// pass this byte.
const GLubyte kNoBitmap[1] = {0};

GLenum ModeOf(Primitive kind) {
  switch (kind) {
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::Quads: return GL_QUADS;
    case Primitive::Lines: break;
  }
  return GL_LINES;
}

}  // namespace

GlCanvas::GlCanvas(const GlDrawLists& lists) : lists_(lists) {}

void GlCanvas::setLists(const GlDrawLists& lists) {
  leaveAtlasState();
  lists_ = lists;
}

void GlCanvas::enterAtlasState() {
  if (atlasState_) return;
  const GlyphAtlas& atlas = *lists_.atlas;
  glBindTexture(GL_TEXTURE_2D, lists_.atlasTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  // Texels without ink draw nothing, as the zero bits of a bitmap.
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_ALPHA_TEST);
  // Lines and quads take their colour times the ink texel: their own colour.
  inkU_ = (float(atlas.inkX) + 0.5f) / float(atlas.width);
  inkV_ = (float(atlas.inkY) + 0.5f) / float(atlas.height);
  atlasState_ = true;
}

void GlCanvas::leaveAtlasState() {
  if (!atlasState_) return;
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  atlasState_ = false;
}

void GlCanvas::drawAtlasCells(const AtlasCell* const* cells, int count, float xmove, float ymove) {
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  // An invalid position draws no bitmap and ignores their moves.
  if (valid != GL_TRUE) return;
  GLfloat raster[4] = {}, rasterColour[4] = {}, colour[4] = {};
  GLint viewport[4] = {};
  glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  glGetFloatv(GL_CURRENT_RASTER_COLOR, rasterColour);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetIntegerv(GL_VIEWPORT, viewport);
  enterAtlasState();

  // Window pixels; z is the window depth taken to -1..1, where the bitmap's
  // fragments would lie.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], 1, -1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const GlyphAtlas& atlas = *lists_.atlas;
  const float du = 1.0f / float(atlas.width), dv = 1.0f / float(atlas.height);
  const float z = raster[2] * 2.0f - 1.0f;
  float rx = raster[0], ry = raster[1];
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) {
    const AtlasCell& c = *cells[i];
    if (c.width > 0 && c.height > 0) {
      // The corner glBitmap takes: the position truncated after its epsilon.
      const float x = std::floor(rx + 0.0001f - c.xorig), y = std::floor(ry + 0.0001f - c.yorig);
      const float u0 = float(c.x) * du, u1 = float(c.x + c.width) * du;
      const float v0 = float(c.y) * dv, v1 = float(c.y + c.height) * dv;
      glColor4fv(rasterColour);
      glTexCoord2f(u0, v0);
      glVertex3f(x, y, z);
      glColor4fv(rasterColour);
      glTexCoord2f(u1, v0);
      glVertex3f(x + float(c.width), y, z);
      glColor4fv(rasterColour);
      glTexCoord2f(u1, v1);
      glVertex3f(x + float(c.width), y + float(c.height), z);
      glColor4fv(rasterColour);
      glTexCoord2f(u0, v1);
      glVertex3f(x, y + float(c.height), z);
    }
    rx += xmove;
    ry += ymove;
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glColor4fv(colour);
  // The position moves bitmap by bitmap, as the driver adds up the moves.
  for (int i = 0; i < count; ++i) glBitmap(0, 0, 0, 0, xmove, ymove, kNoBitmap);
}

void GlCanvas::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void GlCanvas::loadPerspective(double fovyDeg, double aspect, double zNear, double zFar) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovyDeg, aspect, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
}

void GlCanvas::loadOrtho(double left, double right, double bottom, double top, double zNear,
                         double zFar) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(left, right, bottom, top, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
}

void GlCanvas::loadIdentity() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void GlCanvas::translate(float x, float y, float z) { glTranslatef(x, y, z); }

void GlCanvas::rotate(float angleDeg, float x, float y, float z) { glRotatef(angleDeg, x, y, z); }

void GlCanvas::clear(const CanvasColor& background) {
  // Between frames the context's owner may have bound other textures.
  atlasState_ = false;
  glClearColor(background.r, background.g, background.b, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlCanvas::setColor(const CanvasColor& color) {
  glColor3f(color.r, color.g, color.b);
  colour_ = {color.r, color.g, color.b, 1};
  colourKnown_ = true;
}

void GlCanvas::begin(Primitive kind) {
  if (drawsFromAtlas()) {
    enterAtlasState();
    if (!colourKnown_) glGetFloatv(GL_CURRENT_COLOR, colour_.data());
    colourKnown_ = true;
  }
  glBegin(ModeOf(kind));
}

void GlCanvas::vertex(float x, float y, float z) {
  if (atlasState_) {
    // A colour given with each vertex: a textured drawing with one colour
    // for all its vertices makes the driver store its pixel state again
    // whenever that colour changes.
    glColor4fv(colour_.data());
    glTexCoord2f(inkU_, inkV_);
  }
  glVertex3f(x, y, z);
}

void GlCanvas::end() { glEnd(); }

void GlCanvas::rasterPos(float x, float y, float z) { glRasterPos3f(x, y, z); }

void GlCanvas::moveRaster(float dx, float dy) { glBitmap(0, 0, 0, 0, dx, dy, kNoBitmap); }

void GlCanvas::drawText(std::string_view text, FontSize size) {
  if (text.empty()) return;
  GLuint base = lists_.font10;
  if (size == FontSize::Size12) base = lists_.font12;
  if (size == FontSize::Size18) base = lists_.font18;
  if (base == 0) return;
  if (drawsFromAtlas()) {
    constexpr std::size_t kChunk = 64;
    std::array<const AtlasCell*, kChunk> cells{};
    for (std::size_t from = 0; from < text.size(); from += kChunk) {
      const std::size_t n = std::min(kChunk, text.size() - from);
      for (std::size_t i = 0; i < n; ++i)
        cells[i] = &lists_.atlas->character(size, static_cast<unsigned char>(text[from + i]));
      drawAtlasCells(cells.data(), int(n), float(lists_.atlas->step(size)), 0);
    }
    return;
  }
  glPushAttrib(GL_LIST_BIT);
  glListBase(base);
  glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
  glPopAttrib();
}

void GlCanvas::drawGlyphBitmap(int glyph, float xmove, float ymove) {
  if (glyph < 0 || glyph >= kGlyphCount) return;
  if (drawsFromAtlas()) {
    const AtlasCell* cell = &lists_.atlas->glyphs[std::size_t(glyph)];
    drawAtlasCells(&cell, 1, xmove, ymove);
    return;
  }
  if (!lists_.glyphRows) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBitmap(8, 8, 0, 0, xmove, ymove, (*lists_.glyphRows)[std::size_t(glyph)].data());
}

void GlCanvas::drawGlyphCentred(int glyph) {
  // From the atlas, the base class draws the glyph through drawGlyphBitmap.
  if (!drawsFromAtlas() && lists_.glyphs != 0 && glyph >= 0 && glyph < kGlyphCount)
    glCallList(lists_.glyphs + GLuint(glyph));
  else
    Canvas::drawGlyphCentred(glyph);
}

RasterPos GlCanvas::currentRaster() {
  GLfloat pos[4] = {};
  GLboolean valid = GL_FALSE;
  glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  return {pos[0], pos[1], valid == GL_TRUE};
}

std::uint32_t GlCanvas::genLists(int count) { return glGenLists(count); }

void GlCanvas::beginList(std::uint32_t list) {
  // An error left over from earlier calls would be taken for this list's.
  leaveAtlasState();
  ClearGlErrors();
  glNewList(list, GL_COMPILE);
  compiling_ = true;
}

bool GlCanvas::endList() {
  glEndList();
  compiling_ = false;
  bool outOfMemory = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (e == GL_OUT_OF_MEMORY) outOfMemory = true;
  return !outOfMemory;
}

void GlCanvas::callList(std::uint32_t list) {
  // Lists draw as they were compiled, some with a texture of their own.
  leaveAtlasState();
  glCallList(list);
  colourKnown_ = false;  // the list may have set one
}

void ClearGlErrors() {
  // Bounded: without a current context glGetError may keep answering.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

std::uint32_t CompileFontLists(const BitmapFont& font) {
  const GLuint base = glGenLists(256);
  if (base == 0) return 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ClearGlErrors();
  for (int code = 0; code < 256; ++code) {
    const CharBitmap& c = font.chars[std::size_t(code)];
    glNewList(base + GLuint(code), GL_COMPILE);
    glBitmap(c.width, c.height, c.xorig, c.yorig, float(font.step), 0,
             c.rows.empty() ? kNoBitmap : c.rows.data());
    glEndList();
  }
  return base;
}

std::uint32_t UploadGlyphAtlas(const GlyphAtlas& atlas) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  // White with the ink as alpha: the texel times a colour is that colour.
  std::vector<GLubyte> texels(atlas.alpha.size() * 2);
  for (std::size_t i = 0; i < atlas.alpha.size(); ++i) {
    texels[2 * i] = 255;
    texels[2 * i + 1] = atlas.alpha[i];
  }
  ClearGlErrors();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlas.width, atlas.height, 0,
               GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

std::uint32_t CompileGlyphLists(Canvas& canvas) {
  const std::uint32_t base = canvas.genLists(kGlyphCount);
  if (base == 0) return 0;
  for (int g = 0; g < kGlyphCount; ++g) {
    canvas.beginList(base + std::uint32_t(g));
    canvas.moveRaster(-4, -4);
    canvas.drawGlyphBitmap(g, 4, 4);
    canvas.endList();
  }
  return base;
}
