// The Aircraft Details page from what a stylesheet wrote to the laid-out
// document: the input is the transform's HTML output, which is rebuilt,
// whose pictures are read from the page's folder, and which the page view's
// document shows and lays out at the view's width (Qt's offscreen
// platform, no window). Whatever the output, the layout ends (scripts/fuzz
// gives each input a short time limit) within the page's bounded size, and
// nothing but the folder's one plain picture is read: beside it lie a
// named pipe, a link to an endless device and a hard link to a file
// outside, and a picture outside the folder.
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "scratch_folder.h"
#include "tools/core/xml_page.h"
#include "tools/windows/page_document.h"

using namespace torvask;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr const char* kInside = "INSIDE-PICTURE";

// The page folder inside the scratch folder, a file outside beside it.
std::filesystem::path PageFolder(const ScratchFolder& scratch) {
  const std::filesystem::path folder = scratch.path / "page";
  std::filesystem::create_directories(folder);
  std::ofstream(scratch.path / "outside.png") << "OUTSIDE-PICTURE";
  std::ofstream(folder / "a.png") << kInside;
  Require(::mkfifo((folder / "pipe.png").c_str(), 0600) == 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.png");
  std::filesystem::create_symlink(scratch.path / "outside.png", folder / "link.png");
  std::filesystem::create_hard_link(scratch.path / "outside.png", folder / "hard.png");
  return folder;
}

QGuiApplication& Application() {
  static int argc = 1;
  static char name[] = "page_layout_fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch("page-layout-fuzz");
  static const std::filesystem::path folder = PageFolder(scratch);
  (void)Application();
  const XmlPage page = PageOfTransformOutput({reinterpret_cast<const char*>(data), size}, folder);
  for (const PagePicture& picture : page.pictures) Require(picture.data == kInside);

  PageDocument document;
  document.setTextWidth(500);
  document.showPage(page);
  const QSizeF laidOut = document.documentLayout()->documentSize();
  Require(laidOut.height() < kTallestPagePixels && laidOut.width() < kWidestPagePixels);
  return 0;
}
