#pragma once
// Shows a radar window and lets window messages run until its panel has an
// OpenGL context and is on screen (at most five seconds). Afterwards
// pnradar->isValid() tells whether OpenGL is there at all.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "radar/windows/gl_form.h"

namespace torvask {

inline void ShowAndWait(TGLForm& form) {
  form.show();
  QElapsedTimer t;
  t.start();
  while ((!form.pnradar->isValid() || !form.windowHandle() || !form.windowHandle()->isExposed()) &&
         t.elapsed() < 5000)
    QCoreApplication::processEvents();
}

}  // namespace torvask
