#include "tools/windows/page_document.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>

#include "tools/core/page_rules.h"

namespace torvask {

namespace {

// What every resource a page was not given is: nothing to see, nothing read.
QVariant Blank(int type) {
  if (type != QTextDocument::ImageResource) return QString();
  static const QImage blank = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
  }();
  return blank;
}

bool CommonFormat(const QByteArray& format) {
  return format == "png" || format == "jpeg" || format == "jpg" || format == "gif" || format == "bmp";
}

}  // namespace

PageDocument::PageDocument(QObject* parent) : QTextDocument(parent) {
  // Asked before loadResource for anything not added; a provider set for
  // every document of the program must not reach this one either.
  setResourceProvider([](const QUrl&) { return Blank(ImageResource); });
}

void PageDocument::showPage(const XmlPage& page) {
  clear();  // the last page's pictures go with it
  std::int64_t pixelsLeft = kMaxPagePicturesPixels;
  for (const PagePicture& picture : page.pictures) {
    const QImage image = DecodePagePicture(picture.data, pixelsLeft);
    if (!image.isNull()) addResource(ImageResource, QUrl(QString::fromStdString(picture.name)), image);
  }
  setHtml(QString::fromStdString(page.html));
}

QVariant PageDocument::loadResource(int type, const QUrl&) { return Blank(type); }

QImage DecodePagePicture(const std::string& data, std::int64_t& pixelsLeft) {
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(static_cast<int>(kMaxPagePicturePixels * 4 >> 20) + 1);
  const QSize size = reader.size();
  const std::int64_t pixels = std::int64_t{size.width()} * size.height();
  if (!CommonFormat(reader.format()) || size.isEmpty() || pixels > std::min(kMaxPagePicturePixels, pixelsLeft))
    return {};
  QImage image = reader.read();
  if (image.isNull()) return {};
  pixelsLeft -= pixels;
  if (image.width() > kMaxPicturePixelsShown || image.height() > kMaxPicturePixelsShown)
    image = image.scaled(kMaxPicturePixelsShown, kMaxPicturePixelsShown, Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
  return image;
}

}  // namespace torvask
