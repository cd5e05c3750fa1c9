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
  // No fixed mmap threshold: every flush of a window with a GL panel copies
  // the window's whole picture, and only the heap's adaptive threshold keeps
  // these copies in memory it hands out again. Mapped apart, each copy would
  // be faulted in page by page and unmapped again at every flush.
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
