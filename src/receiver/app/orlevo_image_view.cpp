/*
 * Paints a borrowed picture at its natural size from the top left corner, so mouse positions in
 * the view are also picture pixels. The setters only store; the caller must call update() to have
 * a change painted.
 */
#include "receiver/app/orlevo_image_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace pellwin {

OrlevoImageView::OrlevoImageView(QWidget* parent, const char* name, int width, int height, Rgb background)
    : QWidget(parent), background_(background) {
  setObjectName(QString::fromLatin1(name));
  setFixedSize(width, height);
  setMouseTracking(true);
  // Qt doesn't erase the view before paintEvent(), which avoids flicker but leaves covering the
  // old contents to the painting below.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void OrlevoImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A picture emptied by its owner counts as none, so the background shows again.
  if (picture_ != nullptr && !picture_->pixels.empty()) {
    // Over the picture's own memory: nothing is copied.
    const QImage image(reinterpret_cast<const uchar*>(picture_->pixels.data()), picture_->width,
                       picture_->height, picture_->width * 4, QImage::Format_RGB32);
    painter.drawImage(0, 0, image);
  } else {
    painter.fillRect(rect(), QColor::fromRgb(background_));
  }
  if (!overlay_.isEmpty()) {
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    painter.drawText(2, 10, overlay_);
  }
}

void OrlevoImageView::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->position().toPoint(), event->button(), event->modifiers());
}

void OrlevoImageView::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event->position().toPoint()); }

}  // namespace pellwin
