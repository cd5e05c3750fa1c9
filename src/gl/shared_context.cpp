#include "gl/shared_context.h"

#include <malloc.h>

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
  // A software driver takes and frees its frame buffers 64 KiB at a time.
  // Left to the heap, these blocks interleave with small lasting ones and
  // the heap grows by a little with every frame; mapped on their own, they
  // go back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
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
