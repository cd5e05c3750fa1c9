#include "gl/shared_context.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace {

// One offscreen surface for the share context, made on first use and kept
// until the application ends.
QOffscreenSurface* ShareSurface(QOpenGLContext* context) {
  static QOffscreenSurface* surface = nullptr;
  if (!surface) {
    surface = new QOffscreenSurface(nullptr, QCoreApplication::instance());
    surface->setFormat(context->format());
    surface->create();
  }
  return surface;
}

}  // namespace

void PrepareSharedOpenGL() {
  // No fixed mmap threshold: the heap's adaptive one keeps the blocks a
  // software driver takes for each frame (many of about 64 KiB) and the copy
  // of the whole window Qt makes at every flush in memory it hands out again.
  // Mapped apart, each would be faulted in page by page and unmapped again.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(0);
  QSurfaceFormat::setDefaultFormat(format);
}

SharedContextScope::SharedContextScope() {
  QOpenGLContext* share = QOpenGLContext::globalShareContext();
  if (!share || !QCoreApplication::instance()) return;
  previous_ = QOpenGLContext::currentContext();
  previousSurface_ = previous_ ? previous_->surface() : nullptr;
  QOffscreenSurface* surface = ShareSurface(share);
  ok_ = surface->isValid() && share->makeCurrent(surface);
}

void SharedContextScope::reacquire() {
  if (!ok_) return;
  QOpenGLContext* share = QOpenGLContext::globalShareContext();
  if (QOpenGLContext::currentContext() != share) share->makeCurrent(ShareSurface(share));
}

SharedContextScope::~SharedContextScope() {
  if (!ok_) return;
  if (previous_ && previousSurface_)
    previous_->makeCurrent(previousSurface_);
  else
    QOpenGLContext::globalShareContext()->doneCurrent();
}
