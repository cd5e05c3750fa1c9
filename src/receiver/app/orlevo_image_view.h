#pragma once
// A view of a picture that plain code composes (the explorer's page view and
// line window): it paints the picture's pixels as they stand, an optional
// text over them, and reports the mouse in picture pixels.
#include <QString>
#include <QWidget>

#include "receiver/explorer/picture.h"

namespace pellwin {

class OrlevoImageView : public QWidget {
  Q_OBJECT
 public:
  // A view of a fixed size; until it has a picture it shows the background.
  OrlevoImageView(QWidget* parent, const char* name, int width, int height, Rgb background);

  // The picture stays the caller's and must outlive the view (or be reset).
  void setPicture(const Picture* picture) { picture_ = picture; }
  // Text at (2, 10), white; empty for none.
  void setOverlayText(const QString& text) { overlay_ = text; }
  const QString& overlayText() const { return overlay_; }

 signals:
  void mousePressed(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void mouseMoved(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const Picture* picture_ = nullptr;
  QString overlay_;
  Rgb background_;
};

}  // namespace pellwin
