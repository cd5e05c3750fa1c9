/*
 * Shows a picture unscaled in a label and writes the pointer's place on it into the window title.
 * loadPicture fills both the label and picture_; the event filter then turns the label's mouse
 * moves into titles, taking the size from picture_.
 */
#include "tools/windows/calibration_window.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/regular_file.h"
#include "ui/controls.h"

namespace torvask {

namespace {

constexpr int kWidth = 660, kHeight = 477;

}  // namespace

Tfocal::Tfocal(const QString& objectName, const QString& caption)
    : QWidget(nullptr, Qt::Window) {
  setObjectName(objectName);
  setWindowTitle(caption);
  resize(kWidth, kHeight);
  setCursor(Qt::CrossCursor);
  Image1 = NewControl<QLabel>(this, "Image1");
  Image1->move(0, 0);
  // Without tracking, Qt reports moves only while a button is held.
  Image1->setMouseTracking(true);
  Image1->installEventFilter(this);
}

bool Tfocal::loadPicture(const std::filesystem::path& file) {
  // Read whole first: a named pipe in the picture's place must not hold the window.
  QByteArray bytes = QByteArray::fromStdString(ReadRegularFile(file, kMaxPictureFileBytes).data);
  // The buffer reads from bytes without copying it, so bytes must outlive the reader.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  picture_ = reader.read();
  // A failed read gives a null image, which clears the old picture and shrinks the label to
  // nothing.
  Image1->setPixmap(QPixmap::fromImage(picture_));
  Image1->resize(picture_.size());
  return !picture_.isNull();
}

void Tfocal::Image1MouseMove(int x, int y) {
  setWindowTitle(QStringLiteral("x:%1 y:%2 [Max: x:%3 y:%4]")
                     .arg(x)
                     .arg(y)
                     .arg(picture_.width())
                     .arg(picture_.height()));
}

bool Tfocal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseMove) {
    // The label has the picture's size, so its coordinates are picture pixels.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    Image1MouseMove(at.x(), at.y());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace torvask
