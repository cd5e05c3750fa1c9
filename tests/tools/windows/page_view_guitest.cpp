// The details window's page view with pages that name files: it shows the
// pictures of the page's own folder and nothing else, whatever the page
// names and however (pictures, style sheets, backgrounds; outside the
// folder, through links, named pipes, endless devices), and Qt's text
// document loads none of them itself. Also the pages that the layout
// could not finish as written, and the caps on the pictures it decodes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTextDocument>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/hostile_pages.h"
#include "fixtures/runaway_guard.h"
#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "tools/windows/page_document.h"
#include "tools/windows/web_browser_view.h"
#include "ui/qt_text.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Far beyond what a page costs: a view that reads an endless device or
// waits for a writer is ended here, and the test with it.
constexpr auto kHangBound = 90s;  // past the pipes' WaitBreaker
constexpr long kGrowthBoundMb = 1024;

void SavePicture(const fs::path& file, Qt::GlobalColor colour, int side = 40) {
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(PathToQString(file), "PNG")) << file;
}

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }
bool IsGreen(QRgb pixel) { return qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60; }

int Count(const QImage& image, bool (*colour)(QRgb)) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += colour(image.pixel(x, y));
  return n;
}

// The page's folder, with a record in it, and files outside it: a red
// picture and a style sheet that paints red.
class PageViewTest : public ::testing::Test {
 protected:
  PageViewTest() : dir(MakeTempFolder("page-view")), folder(dir / "page") {
    fs::create_directories(folder);
    std::ofstream(folder / "temp1.xml") << "<?xml version=\"1.0\"?>\n"
                                           "<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>\n"
                                           "<bml><registration>D-ABCD</registration></bml>\n";
    SavePicture(dir / "outside.png", Qt::red);
    std::ofstream(dir / "outside.css") << "p, td { background-color: #ff0000; color: #ff0000 }";
    view.resize(600, 700);
    view.show();
  }
  ~PageViewTest() override { fs::remove_all(dir); }

  std::string outside(const char* name) const { return (dir / name).string(); }

  // The page the stylesheet of the folder writes, shown and laid out.
  void ShowWritten(const std::string& html) {
    std::ofstream(folder / "basestation.xsl", std::ios::trunc) << hostile_pages::StylesheetWriting(html);
    view.Navigate(QUrl::fromLocalFile(PathToQString(folder / "temp1.xml")));
    LaidOut();
  }
  // The view's picture once its document is laid out and painted.
  QImage LaidOut() {
    view.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    return view.viewport()->grab().toImage();
  }

  fs::path dir, folder;
  WebBrowserView view;
};

// A page naming pictures, style sheets and backgrounds inside and outside
// its folder: only the picture of the folder is on the screen.
TEST_F(PageViewTest, OnlyPicturesOfThePagesFolderAreShown) {
  SavePicture(folder / "inside.png", Qt::green);
  fs::create_symlink(dir / "outside.png", folder / "link.png");
  fs::create_hard_link(dir / "outside.png", folder / "hard.png");
  fs::copy_file(dir / "outside.css", folder / "inside.css");
  const std::string picture = outside("outside.png");
  RunawayGuard guard("the page with pictures", kHangBound, kGrowthBoundMb);
  ShowWritten("<html><head><link rel=\"stylesheet\" href=\"" + outside("outside.css") +
              "\"><link rel=\"stylesheet\" href=\"inside.css\"></head><body background=\"" + picture + "\">"
              "<p>inside <img src=\"inside.png\"></p>"
              "<p>absolute <img src=\"" + picture + "\" width=\"40\" height=\"40\"></p>"
              "<p>above <img src=\"../outside.png\"></p><p>address <img src=\"file://" + picture + "\"></p>"
              "<p>link <img src=\"link.png\"></p><p>hard link <img src=\"hard.png\"></p>"
              "<table background=\"" + picture + "\"><tr><td background=\"" + picture + "\">cell</td></tr></table>"
              "<p style=\"background-image: url(" + picture + ")\">styled</p></body></html>");
  const QImage shown = LaidOut();
  EXPECT_TRUE(view.toPlainText().contains("hard link"));
  EXPECT_GT(Count(shown, IsGreen), 40 * 40 / 2) << "the folder's picture";
  EXPECT_EQ(Count(shown, IsRed), 0) << "red from outside the folder";
}

// The same given to the view as it is, past the rebuild: Qt's document
// loads nothing the page names.
TEST_F(PageViewTest, TheDocumentLoadsNothingItselfWhateverThePageNames) {
  const std::string picture = outside("outside.png");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string pipe = outside("pipe");
  const struct {
    const char* name;
    std::string html;
  } rows[] = {
      {"a picture", "<p>x<img src=\"" + picture + "\"></p>"},
      {"a picture by address", "<p>x<img src=\"file://" + picture + "\"></p>"},
      {"a style sheet", "<html><head><link rel=\"stylesheet\" href=\"" + outside("outside.css") + "\"></head><p>x</p>"},
      {"a background", "<body background=\"" + picture + "\"><p>x</p></body>"},
      {"a cell's background", "<table><tr><td background=\"" + picture + "\">x</td></tr></table>"},
      {"a named pipe as picture, style sheet and background",
       "<html><head><link rel=\"stylesheet\" href=\"" + pipe + "\"></head><body background=\"" + pipe + "\">"
       "<p>x<img src=\"" + pipe + "\"></p></body></html>"},
      {"an endless device as picture and style sheet",
       "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\"></head><p>x<img src=\"/dev/zero\"></p></html>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RunawayGuard guard(row.name, kHangBound, kGrowthBoundMb);
    WaitBreaker breaker({dir / "pipe"});
    view.setHtml(QString::fromStdString(row.html));
    const QImage shown = LaidOut();
    EXPECT_FALSE(breaker.broke()) << "waited for a writer of the pipe";
    EXPECT_TRUE(view.toPlainText().contains("x"));
    EXPECT_EQ(Count(shown, IsRed), 0) << "red from outside";
  }
}

// Pictures that are named pipes or endless devices in the folder, or named
// there by absolute path: the page shows at once without them.
TEST_F(PageViewTest, PicturesThatNeverEndAreNotWaitedFor) {
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder / "pipe.css").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder / "zero.png");
  const std::string pipe = (folder / "pipe.png").string();
  RunawayGuard guard("pictures that never end", kHangBound, kGrowthBoundMb);
  WaitBreaker breaker({folder / "pipe.png", folder / "pipe.css"});
  ShowWritten("<html><head><link rel=\"stylesheet\" href=\"pipe.css\"><link rel=\"stylesheet\" href=\"" +
              (folder / "pipe.css").string() + "\"></head><body background=\"" + pipe + "\">"
              "<p><img src=\"pipe.png\"><img src=\"" + pipe + "\"><img src=\"zero.png\"><img src=\"" +
              (folder / "zero.png").string() + "\"><img src=\"/dev/zero\">after</p></body></html>");
  EXPECT_FALSE(breaker.broke()) << "the view waited for a writer of a pipe";
  EXPECT_TRUE(view.toPlainText().contains("after"));
}

// Pages whose layout as written would take seconds or never end: each is
// laid out, within a bounded height and width.
TEST_F(PageViewTest, HostilePagesLayOutWithinBoundedSize) {
  PageDocument document;
  document.setTextWidth(600);
  for (const hostile_pages::Page& page : hostile_pages::LayoutPages()) {
    SCOPED_TRACE(page.name);
    RunawayGuard guard(page.name, kHangBound, kGrowthBoundMb);
    document.showPage(PageOfTransformOutput(page.html, folder));
    const QSizeF size = document.documentLayout()->documentSize();
    EXPECT_GT(size.height(), 0);
    EXPECT_LT(size.height(), kTallestPagePixels);
    EXPECT_LT(size.width(), kWidestPagePixels);
  }
}

std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// Only pictures of the common formats within the pixel caps are decoded,
// and the large ones are made as small as the page shows them.
TEST(PagePictureDecodeTest, PicturesAreDecodedWithinTheCaps) {
  QImage wide(1600, 800, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  QImage huge(2100, 2100, QImage::Format_RGB32);
  huge.fill(Qt::blue);
  QImage small(30, 20, QImage::Format_RGB32);
  small.fill(Qt::blue);
  const struct {
    const char* name;
    std::string data;
    std::int64_t pixelsLeft;
    QSize decoded;  // empty: refused
  } rows[] = {
      {"a small PNG", Encoded(small, "PNG"), kMaxPagePicturesPixels, {30, 20}},
      {"a small JPEG", Encoded(small, "JPEG"), kMaxPagePicturesPixels, {30, 20}},
      {"a wide picture made smaller", Encoded(wide, "PNG"), kMaxPagePicturesPixels, {1024, 512}},
      {"more pixels than a picture may have", Encoded(huge, "PNG"), kMaxPagePicturesPixels, {}},
      {"more pixels than the page has left", Encoded(small, "PNG"), 599, {}},
      {"another format", Encoded(small, "PPM"), kMaxPagePicturesPixels, {}},
      {"no picture", "not a picture", kMaxPagePicturesPixels, {}},
  };
  for (const auto& row : rows) {
    std::int64_t left = row.pixelsLeft;
    const QImage image = DecodePagePicture(row.data, left);
    EXPECT_EQ(image.isNull() ? QSize() : image.size(), row.decoded) << row.name;
    if (!row.decoded.isEmpty()) {
      EXPECT_LT(left, row.pixelsLeft) << row.name;
    }
  }
}

}  // namespace
