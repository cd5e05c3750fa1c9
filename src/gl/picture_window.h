#pragma once
// An OpenGL window that keeps its picture in a buffer of its own, meant to be
// embedded in a widget window as a native child. Its frames reach the screen
// by a buffer swap of their own, so nothing else of the widget window is
// composed again for them, and a repaint of a widget beside it costs only
// that widget.
//
// A paint shows the kept picture and draws a new one only when there is none
// of the window's present size. The window takes no input: pointer and keys
// over it reach the window around it, whose widgets see them as if the
// picture were drawn there.
#include <QImage>
#include <QSize>
#include <QWindow>
#include <functional>
#include <memory>

class QOpenGLContext;
class QOpenGLFramebufferObject;

class PictureWindow : public QWindow {
  Q_OBJECT

 public:
  struct Drawing {
    // Runs once, the first time the context is current.
    std::function<void()> initialize;
    // Draws a picture of this many device pixels into the bound buffer;
    // false when it drew nothing (the buffer keeps what it had).
    std::function<bool(QSize)> draw;
  };
  explicit PictureWindow(Drawing drawing);
  ~PictureWindow() override;

  // True once the window has a working context (made at the first paint or
  // drawNow).
  bool isValid() const;
  QOpenGLContext* context() const { return context_.get(); }
  // Draws a new picture now, so what the drawing reads back is there when
  // the caller goes on; it is shown at the window's next update. Without a
  // native window yet, only asks for a paint.
  void drawNow();
  // The kept picture, top row first; null while there is none.
  QImage grabPicture();

 signals:
  // A picture reached the screen.
  void frameSwapped();

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Makes the context current with the picture buffer bound, made anew at
  // the window's size; false when that cannot be done.
  bool makeCurrent();
  bool ensureContext();
  QSize deviceSize() const;
  void paint();
  // Frees the picture buffer, with the context current on this window.
  void releaseBuffer();

  Drawing drawing_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOpenGLFramebufferObject> picture_;
  bool contextFailed_ = false;
  bool pictureHeld_ = false;  // the buffer holds a picture of its size
};
