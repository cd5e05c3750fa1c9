#include "gl/gl_canvas.h"

#include <GL/gl.h>
#include <GL/glu.h>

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
  glClearColor(background.r, background.g, background.b, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlCanvas::setColor(const CanvasColor& color) { glColor3f(color.r, color.g, color.b); }

void GlCanvas::begin(Primitive kind) { glBegin(ModeOf(kind)); }

void GlCanvas::vertex(float x, float y, float z) { glVertex3f(x, y, z); }

void GlCanvas::end() { glEnd(); }

void GlCanvas::rasterPos(float x, float y, float z) { glRasterPos3f(x, y, z); }

void GlCanvas::moveRaster(float dx, float dy) { glBitmap(0, 0, 0, 0, dx, dy, kNoBitmap); }

void GlCanvas::drawText(std::string_view text, FontSize size) {
  if (text.empty()) return;
  GLuint base = lists_.font10;
  if (size == FontSize::Size12) base = lists_.font12;
  if (size == FontSize::Size18) base = lists_.font18;
  if (base == 0) return;
  glPushAttrib(GL_LIST_BIT);
  glListBase(base);
  glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
  glPopAttrib();
}

void GlCanvas::drawGlyphBitmap(int glyph, float xmove, float ymove) {
  if (glyph < 0 || glyph >= kGlyphCount || !lists_.glyphRows) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBitmap(8, 8, 0, 0, xmove, ymove, (*lists_.glyphRows)[std::size_t(glyph)].data());
}

void GlCanvas::drawGlyphCentred(int glyph) {
  if (lists_.glyphs != 0 && glyph >= 0 && glyph < kGlyphCount)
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
  ClearGlErrors();
  glNewList(list, GL_COMPILE);
}

bool GlCanvas::endList() {
  glEndList();
  bool outOfMemory = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (e == GL_OUT_OF_MEMORY) outOfMemory = true;
  return !outOfMemory;
}

void GlCanvas::callList(std::uint32_t list) { glCallList(list); }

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
