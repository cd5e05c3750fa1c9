/*
 * Turns a picture file into an OpenGL texture: the name is checked, the file read whole, the
 * picture scaled to power-of-two sides while decoding, flipped for OpenGL and handed to GLU.
 * Decoding itself makes no OpenGL calls; querying the size limit and loading the texture need a
 * current context.
 */
#include "gl/texture_image.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <utility>

#include "platform/regular_file.h"

namespace {

// A tie goes to the smaller power: 96 gives 64, while 100 gives 128. The limit is itself rounded
// down to a power of two, so 1000 caps at 512, and a limit below 1 gives 1.
int NearestPowerOfTwo(int side, int limit) {
  int lower = 1;
  while (lower * 2 <= side) lower *= 2;
  const int upper = lower * 2;
  const int nearest = side - lower <= upper - side ? lower : upper;
  int capped = 1;
  while (capped * 2 <= std::max(1, limit)) capped *= 2;
  return std::min(nearest, capped);
}

}  // namespace

// Each side is rounded on its own, so the picture's proportions may change.
QSize TextureSizeFor(QSize picture, QSize limit) {
  return {NearestPowerOfTwo(std::max(1, picture.width()), limit.width()),
          NearestPowerOfTwo(std::max(1, picture.height()), limit.height())};
}

QImage DecodeTextureImage(const std::filesystem::path& file, QSize limit) {
  // Read whole first: a named pipe in the picture's place must not hold the window.
  QByteArray bytes = QByteArray::fromStdString(ReadRegularFile(file, kMaxPictureFileBytes).data);
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // A picture whose size the reader cannot tell is refused before its pixels are decoded.
  if (!size.isValid() || size.isEmpty()) return {};
  // Must be set before read(), which then returns the picture already scaled.
  reader.setScaledSize(TextureSizeFor(size, limit));
  QImage image = reader.read();
  if (image.isNull()) return {};
  // OpenGL's first row is the bottom one. Both steps work in place on the
  // picture (same depth), so no second copy of it is made.
  return std::move(image).convertToFormat(QImage::Format_RGBA8888).mirrored();
}

bool IsJpegTextureName(std::string_view name) {
  // The comparison is case-sensitive: ".JPG" is not accepted.
  return name.size() >= 4 && name.substr(name.size() - 4) == ".jpg";
}

QSize TextureSizeLimit(QSize cap) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  // max stays 0 when the query yields nothing; the cap alone then decides.
  if (max <= 0) return cap;
  return {std::min(cap.width(), int(max)), std::min(cap.height(), int(max))};
}

// Decodes before binding, so a refused name or an undecodable picture leaves the texture and the
// binding untouched. After a load the texture stays bound.
TextureLoad TextureFromFile(const std::filesystem::path& file, std::uint32_t texture) {
  if (!IsJpegTextureName(file.filename().string())) return TextureLoad::NotLoaded;
  const QImage image = DecodeTextureImage(file, TextureSizeLimit());
  if (image.isNull()) return TextureLoad::Undecodable;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Four bytes a pixel make every row a multiple of 4, which fits OpenGL's default unpack
  // alignment.
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    image.constBits());
  return TextureLoad::Loaded;
}
