#pragma once

#include <QWidget>
#include <QWindow>

#include "ui/window_place.h"

// Shown, framed by the desktop and with its frame at the place it asked for.
inline bool FramedWhereAsked(const QWidget* w) {
  const QWindow* handle = w->windowHandle();
  return handle && handle->isExposed() && handle->frameMargins().top() > 0 &&
         handle->framePosition() == FrameCorner(w);
}
