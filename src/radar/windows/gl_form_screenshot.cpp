// The picture as a file: the 32-bit bitmap of ScreenShot and the JPEG of
// key J, both from the panel's last frame.
#include <QBuffer>
#include <QImageWriter>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/regular_file_write.h"
#include "radar/input/panel_rules.h"
#include "radar/windows/gl_form.h"
#include "traffic/shell/main_window.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kJpegQuality = 100;

// The frame as RGBA bytes, bottom row first.
QImage BottomUpFrame(RadarPanel& panel) {
  return panel.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888).mirrored();
}

}  // namespace

bool TGLForm::ScreenShot(const std::filesystem::path& file) {
  const QImage frame = BottomUpFrame(*pnradar);
  if (frame.isNull()) return false;
  return WriteFileAtomically(
      file, radar_input::BitmapFileBytes(frame.width(), frame.height(), frame.constBits()));
}

void TGLForm::busavejpgClick(bool printCopy) {
  if (env_.savePicture) return env_.savePicture(*this, printCopy);
  // There is no print window to take a print copy: key P makes nothing.
  if (printCopy) return;
  if (!env_.dialogs) return;
  TForm1* main = mainWindow();
  std::filesystem::path folder =
      main ? std::filesystem::path(main->property("SaveDialog1.InitialDir").toString().toStdString())
           : std::filesystem::path();
  if (folder.empty()) folder = env_.programFolder / "skarnel-img";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const DateTimeParts now = DecodeDateTime(UtcDateTime(env_.clock ? *env_.clock : DefaultClock()));
  FileDialogRequest request;
  request.filter = "Graphics files (JPEG)|*.jpg";
  request.defaultExtension = "jpg";
  request.initialFolder = folder;
  request.fileName = radar_input::ProposedJpegName(Tag, now.year, now.month, now.day, now.hour,
                                                   now.minute, now.second);
  const std::optional<std::filesystem::path> chosen = env_.dialogs->saveFile(request);
  if (!chosen) return;
  const std::string file = radar_input::WithJpegExtension(chosen->string());
  // Made in memory first: only a regular file is written.
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(kJpegQuality);
  if (!writer.write(pnradar->grabFramebuffer().convertToFormat(QImage::Format_RGB32))) return;
  WriteToRegularFile(file, std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size())),
                     WriteMode::Replace);
}

}  // namespace torvask
