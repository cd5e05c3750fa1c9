#pragma once
// The document of the details window's page view: it shows a rendered page
// (xml_page.h) with the pictures the page came with, and loads nothing
// itself. Qt's text document would otherwise read whatever a page names
// (pictures, style sheets, backgrounds) from the file system on its own, on
// the GUI thread, without a cap; here every resource it has not been given
// is a blank picture or an empty style sheet, and none of its loaders
// reaches the file system.
#include <QTextDocument>

#include <cstdint>
#include <string>

#include "tools/core/xml_page.h"

namespace torvask {

// A picture is decoded only when it is one of the common formats and holds
// no more pixels than this; pictures larger than the page shows them are
// made smaller.
inline constexpr std::int64_t kMaxPagePicturePixels = 4 << 20;
inline constexpr std::int64_t kMaxPagePicturesPixels = 8 << 20;  // all of a page's together

// What the rebuilt page's bounds (page_rebuild.h) allow the laid-out page
// to be at most: every byte of text on a line of its own in the largest
// font and every element as tall as a picture; a row of the widest cells
// inside another.
inline constexpr double kTallestPagePixels = double(kMaxPageTextBytes) * 80 + double(kMaxPageElements) * 1100;
inline constexpr double kWidestPagePixels = 2.0 * kMaxPageColumns * 2100;

class PageDocument : public QTextDocument {
 public:
  explicit PageDocument(QObject* parent = nullptr);

  // The page's text with its pictures; a picture that does not decode
  // within the caps shows as nothing.
  void showPage(const XmlPage& page);

  // Never the base class's loader, which reads a file of that name.
  QVariant loadResource(int type, const QUrl& name) override;
};

// The picture in `data`, when it decodes within the caps; `pixelsLeft`
// is the page's allowance, less what this one took. A null image otherwise.
QImage DecodePagePicture(const std::string& data, std::int64_t& pixelsLeft);

}  // namespace torvask
