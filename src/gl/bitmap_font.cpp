#include "gl/bitmap_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/cp1252.h"

namespace {

QFont FaceFont(const std::string& faceFile, int pixelSize) {
  QFont font;
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(faceFile));
  const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
  if (!families.isEmpty())
    font = QFont(families.first());
  else
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(pixelSize);
  // One-bit glyphs as a bitmap font has them: with antialiasing, the thin
  // stems of letters such as "m" fall below the ink threshold and vanish.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Ink of one character cut out of a cell image; the pen origin lies at
// (originX, baseline) of the image.
CharBitmap Cut(const QImage& cell, int originX, int baseline) {
  int x0 = cell.width(), y0 = cell.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      if (qGray(cell.pixel(x, y)) >= 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  CharBitmap b;
  if (x1 < 0) return b;
  b.width = x1 - x0 + 1;
  b.height = y1 - y0 + 1;
  b.xorig = float(originX - x0);
  // The bottom row of a letter without descender sits on the raster row, as
  // in a bitmap font made by the window system.
  b.yorig = float(y1 - baseline + 1);
  const int stride = (b.width + 7) / 8;
  b.rows.assign(std::size_t(stride * b.height), 0);
  for (int r = 0; r < b.height; ++r) {
    const int y = y1 - r;  // bottom row first
    for (int c = 0; c < b.width; ++c)
      if (qGray(cell.pixel(x0 + c, y)) >= 128)
        b.rows[std::size_t(r * stride + c / 8)] |= std::uint8_t(0x80 >> (c % 8));
  }
  return b;
}

}  // namespace

int FontPixelSize(FontSize size) {
  switch (size) {
    case FontSize::Size12: return 10;
    case FontSize::Size18: return 20;
    case FontSize::Size10: break;
  }
  return 9;
}

BitmapFont RasteriseFont(FontSize size, const std::string& faceFile) {
  BitmapFont font;
  font.size = size;
  font.step = FontStep(size);
  const int px = FontPixelSize(size);
  const QFont face = FaceFont(faceFile, px);
  const int pad = px;
  const int width = font.step + 2 * pad, height = 3 * px;
  const int baseline = 2 * px;
  for (int code = 32; code < 256; ++code) {
    const char byte = char(code);
    const QString text = QString::fromUtf8(Cp1252ToUtf8(std::string_view(&byte, 1)));
    if (text.isEmpty() || !text.at(0).isPrint()) continue;
    QImage cell(width, height, QImage::Format_RGB32);
    cell.fill(Qt::black);
    QPainter painter(&cell);
    painter.setFont(face);
    painter.setPen(Qt::white);
    painter.drawText(pad, baseline, text);
    painter.end();
    font.chars[std::size_t(code)] = Cut(cell, pad, baseline);
  }
  return font;
}
