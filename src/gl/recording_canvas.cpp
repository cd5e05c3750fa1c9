/*
 * Follows the matrix, colour and raster state that drawing calls depend on, and appends each text,
 * glyph, primitive and list call to a record instead of drawing it. Between beginList() and
 * endList() the records go to that list, otherwise to the frame. Raster positions are projected
 * when they are set, so viewport and matrices must be in place before rasterPos().
 */
#include "gl/recording_canvas.h"

#include <cmath>
#include <numbers>

namespace {

using Matrix = std::array<double, 16>;

Matrix Identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

// Gives a * b for column vectors, so the product applies b to a point first and a second.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

}  // namespace

RecordingCanvas::RecordingCanvas() : projection_(Identity()), modelview_(Identity()) {}

void RecordingCanvas::setViewport(int x, int y, int width, int height) {
  viewport_ = {x, y, width, height};
}

// The -1 in m[11] makes w the negated eye z, so points in front of the eye get a positive w. A
// field of 90 degrees gives f = 1, and an aspect of 2 then halves x.
void RecordingCanvas::loadPerspective(double fovyDeg, double aspect, double zNear, double zFar) {
  const double f = 1.0 / std::tan(fovyDeg * std::numbers::pi / 360.0);
  Matrix m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (zFar + zNear) / (zNear - zFar);
  m[11] = -1;
  m[14] = 2 * zFar * zNear / (zNear - zFar);
  projection_ = m;
}

// Maps each range to -1..1: for left 0 and right 200, m[0] is 0.01 and m[12] is -1, so 0 lands on
// -1 and 200 on 1. Opposite bounds must differ, as their difference is a divisor.
void RecordingCanvas::loadOrtho(double left, double right, double bottom, double top,
                                double zNear, double zFar) {
  Matrix m = Identity();
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = -2 / (zFar - zNear);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(zFar + zNear) / (zFar - zNear);
  projection_ = m;
}

void RecordingCanvas::loadIdentity() { modelview_ = Identity(); }

// The new matrix goes on the right, as in OpenGL: the move given last acts on the points first.
void RecordingCanvas::multiply(const Matrix& m) { modelview_ = Multiply(modelview_, m); }

void RecordingCanvas::translate(float x, float y, float z) {
  Matrix m = Identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  multiply(m);
}

void RecordingCanvas::rotate(float angleDeg, float x, float y, float z) {
  const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  // An axis of length zero has no direction; the matrix stays as it is rather than filling with
  // NaN.
  if (len == 0) return;
  const double ux = x / len, uy = y / len, uz = z / len;
  const double a = angleDeg * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a), t = 1 - c;
  // Rotation about the unit axis, stored by columns: 90 degrees about z gives m[1] = 1 and m[4] =
  // -1, turning (1, 0, 0) into (0, 1, 0).
  Matrix m = Identity();
  m[0] = t * ux * ux + c;
  m[1] = t * ux * uy + s * uz;
  m[2] = t * ux * uz - s * uy;
  m[4] = t * ux * uy - s * uz;
  m[5] = t * uy * uy + c;
  m[6] = t * uy * uz + s * ux;
  m[8] = t * ux * uz + s * uy;
  m[9] = t * uy * uz - s * ux;
  m[10] = t * uz * uz + c;
  multiply(m);
}

// Empties the frame's record only; compiled lists, matrices and the current colour stay.
void RecordingCanvas::clear(const CanvasColor& background) {
  background_ = background;
  frame_.clear();
}

void RecordingCanvas::setColor(const CanvasColor& color) { color_ = color; }

CanvasRecord& RecordingCanvas::target() { return compiling_ ? lists_[compiling_] : frame_; }

void RecordingCanvas::begin(Primitive kind) {
  inPrimitive_ = true;
  // The primitive takes the colour current here; a setColor() before end() does not alter it.
  current_ = RecordedPrimitive{kind, {}, color_};
}

void RecordingCanvas::vertex(float x, float y, float z) {
  if (inPrimitive_) current_.vertices.push_back({x, y, z});
}

void RecordingCanvas::end() {
  if (!inPrimitive_) return;
  inPrimitive_ = false;
  // The record is chosen at end(), not at begin(). The moved-from primitive is assigned anew by
  // the next begin().
  target().primitives.push_back(std::move(current_));
}

RasterPos RecordingCanvas::project(const Vec3f& p) const {
  const auto clip = Transform(projection_, Transform(modelview_, {p.x, p.y, p.z, 1.0}));
  const double w = clip[3];
  RasterPos r;
  // Points exactly on the clip volume's edge still count as valid.
  r.valid = w > 0 && std::abs(clip[0]) <= w && std::abs(clip[1]) <= w && std::abs(clip[2]) <= w;
  if (w != 0) {
    // With a viewport 200 wide at x 0, a clip x / w of 0.5 gives (0.5 + 1) * 200 / 2 = 150.
    r.x = float(viewport_[0] + (clip[0] / w + 1) * viewport_[2] / 2);
    r.y = float(viewport_[1] + (clip[1] / w + 1) * viewport_[3] / 2);
  }
  return r;
}

void RecordingCanvas::rasterPos(float x, float y, float z) {
  anchor_ = {x, y, z};
  raster_ = project(anchor_);
  // Texts and glyphs use this copy, so a later setColor() shows only after another rasterPos().
  rasterColor_ = color_;
  dx_ = dy_ = 0;
}

void RecordingCanvas::moveRaster(float dx, float dy) {
  // A list keeps the moves; whether they apply is settled when it is called.
  if (!raster_.valid && !compiling_) return;
  dx_ += dx;
  dy_ += dy;
}

RasterPos RecordingCanvas::currentRaster() {
  RasterPos r = raster_;
  r.x += dx_;
  r.y += dy_;
  return r;
}

void RecordingCanvas::drawText(std::string_view text, FontSize size) {
  if (text.empty()) return;
  target().texts.push_back(
      {std::string(text), size, anchor_, dx_, dy_, currentRaster(), rasterColor_});
  // Moves only after the text is recorded, so its window position is its start. Five characters
  // with a step of 8 move it by 40 pixels.
  moveRaster(float(FontStep(size) * int(text.size())), 0);
}

void RecordingCanvas::drawGlyphBitmap(int glyph, float xmove, float ymove) {
  target().glyphs.push_back(
      {glyph, anchor_, dx_, dy_, currentRaster(), xmove, ymove, rasterColor_});
  moveRaster(xmove, ymove);
}

std::uint32_t RecordingCanvas::genLists(int count) {
  // Numbering starts at 1, leaving 0 free to mean that no list is being compiled. Asking for 3
  // lists first returns 1, and the next call returns 4.
  const std::uint32_t first = nextList_;
  nextList_ += std::uint32_t(count);
  return first;
}

void RecordingCanvas::beginList(std::uint32_t list) {
  compiling_ = list;
  // Compiling a number again replaces its contents. The entry is made here, so even an empty list
  // is found by list().
  lists_[list].clear();
}

bool RecordingCanvas::endList() {
  compiling_ = 0;
  ++listsCompiled_;
  // The list keeps its contents and is counted even when running out of memory is reported.
  return !outOfMemory_;
}

// Records the call with the colour of the moment; the list's contents are not copied in.
void RecordingCanvas::callList(std::uint32_t list) { target().listCalls.push_back({list, color_}); }

const CanvasRecord* RecordingCanvas::list(std::uint32_t id) const {
  auto it = lists_.find(id);
  return it == lists_.end() ? nullptr : &it->second;
}
