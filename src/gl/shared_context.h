#pragma once
// The OpenGL context set-up of the programs: every window context shares its
// display lists with Qt's global share context, and lists that both globe
// windows use are compiled there, so they exist before and while a window
// is hidden.
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

// Sets the surface format (compatibility profile, 24-bit depth, double
// buffering) and asks Qt for one share group. Must run before the
// QApplication is created.
void PrepareSharedOpenGL();

// Makes the global share context current on an offscreen surface for the
// life of the object, and the previous context current again afterwards.
// ok() is false when there is no global share context or it cannot be made
// current (then nothing may be compiled).
class SharedContextScope {
 public:
  SharedContextScope();
  ~SharedContextScope();
  SharedContextScope(const SharedContextScope&) = delete;
  SharedContextScope& operator=(const SharedContextScope&) = delete;
  bool ok() const { return ok_; }
  // Makes the share context current again, after window messages have run
  // (a window that painted meanwhile left its own context current).
  void reacquire();

 private:
  bool ok_ = false;
  QOpenGLContext* previous_ = nullptr;
  class QSurface* previousSurface_ = nullptr;
};
