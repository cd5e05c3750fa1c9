#pragma once
// The radar window's picture panel. The picture is drawn in an OpenGL window
// of its own embedded in the panel, so that a control beside it that
// changes (the data LED, a button) repaints just that control; with a GL
// widget every such repaint composed the whole window again, picture and all.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

class PictureWindow;

namespace torvask {

class TGLForm;

class RadarPanel : public QWidget {
  Q_OBJECT

 public:
  explicit RadarPanel(TGLForm& form);
  ~RadarPanel() override;
  // True once the picture has its OpenGL context.
  bool isValid() const;
  // False when this context does not share the display lists.
  bool sharesLists() const { return sharesLists_; }
  // Draws a frame now and has it shown; only schedules a paint while the
  // picture has no native window yet.
  void drawNow();
  // The last frame drawn, in device pixels, top row first; null while there
  // is none.
  QImage grabFramebuffer();
  // Lets the picture's native window go, and makes it anew: around the
  // making anew of the radar window's own, which takes the windows inside
  // it along. The picture is kept meanwhile.
  void releasePicture();
  void restorePicture();
  // The part of the panel a widget over it covers (empty: none): the
  // picture's native window would hide the widget, so it leaves it out.
  void setCovered(QRect area);

 signals:
  // A frame reached the screen.
  void frameSwapped();

 protected:
  // The pointer over the picture goes to the window's handlers.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void initializeGL();
  bool drawFrame(QSize size);

  TGLForm& form_;
  PictureWindow* picture_;
  QRect covered_;
  bool sharesLists_ = true;
};

}  // namespace torvask
