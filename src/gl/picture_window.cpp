#include "gl/picture_window.h"

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPlatformSurfaceEvent>
#include <QSurfaceFormat>

PictureWindow::PictureWindow(Drawing drawing) : drawing_(std::move(drawing)) {
  setSurfaceType(QSurface::OpenGLSurface);
  setFormat(QSurfaceFormat::defaultFormat());
  // The X server hands every press, move, wheel and key to the window around
  // this one, as if this one were not there: that window's widgets, its
  // activation by a click and a window manager's move started from a press
  // all see the pointer where it is.
  setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

PictureWindow::~PictureWindow() { releaseBuffer(); }

void PictureWindow::releaseBuffer() {
  if (!picture_ || !context_ || !handle() || !context_->makeCurrent(this)) return;
  picture_.reset();
  pictureHeld_ = false;
  context_->doneCurrent();
}

bool PictureWindow::isValid() const { return context_ && context_->isValid(); }

QSize PictureWindow::deviceSize() const { return size() * devicePixelRatio(); }

bool PictureWindow::ensureContext() {
  if (context_) return true;
  if (contextFailed_) return false;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(requestedFormat());
  context->setShareContext(QOpenGLContext::globalShareContext());
  if (!context->create()) {
    contextFailed_ = true;
    return false;
  }
  context_ = std::move(context);
  if (!context_->makeCurrent(this)) return false;
  if (drawing_.initialize) drawing_.initialize();
  return true;
}

bool PictureWindow::makeCurrent() {
  if (!handle() || !ensureContext() || !context_->makeCurrent(this)) return false;
  const QSize size = deviceSize();
  if (size.isEmpty()) return false;
  if (!picture_ || picture_->size() != size) {
    picture_.reset();
    picture_ = std::make_unique<QOpenGLFramebufferObject>(
        size, QOpenGLFramebufferObject::CombinedDepthStencil);
    pictureHeld_ = false;
    if (!picture_->isValid()) {
      picture_.reset();
      return false;
    }
  }
  picture_->bind();
  glViewport(0, 0, size.width(), size.height());
  if (!pictureHeld_) {
    // A new buffer starts black, not with whatever its memory held.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  return true;
}

void PictureWindow::drawNow() {
  if (!makeCurrent()) {
    requestUpdate();
    return;
  }
  pictureHeld_ = drawing_.draw(deviceSize()) || pictureHeld_;
  context_->doneCurrent();
  requestUpdate();
}

void PictureWindow::paint() {
  if (!isExposed() || !makeCurrent()) return;
  if (!pictureHeld_) pictureHeld_ = drawing_.draw(deviceSize());
  const QRect whole(QPoint(0, 0), deviceSize());
  QOpenGLFramebufferObject::blitFramebuffer(nullptr, whole, picture_.get(), whole,
                                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
  context_->swapBuffers(this);
  context_->doneCurrent();
  emit frameSwapped();
}

QImage PictureWindow::grabPicture() {
  if (!pictureHeld_ || !makeCurrent()) return {};
  const QSize size = deviceSize();
  QImage image(size, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  context_->doneCurrent();
  // The picture is opaque whatever alpha the drawing left.
  for (int y = 0; y < image.height(); ++y) {
    auto* pixel = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) pixel[4 * x + 3] = 0xff;
  }
  return image.mirrored();
}

void PictureWindow::exposeEvent(QExposeEvent*) { paint(); }

// The X server need not expose a window that shrank, nor the part that kept
// its pixels when it grew: the picture of the new size is drawn now.
void PictureWindow::resizeEvent(QResizeEvent*) { requestUpdate(); }

bool PictureWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::UpdateRequest:
      paint();
      return true;
    case QEvent::PlatformSurface:
      // The buffer is freed on the context, which needs the native window.
      if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        releaseBuffer();
      return QWindow::event(event);
    default:
      return QWindow::event(event);
  }
}
