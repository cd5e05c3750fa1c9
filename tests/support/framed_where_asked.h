#pragma once

#include <QWidget>
#include <QWindow>

#include "ui/window_place.h"

// Shown, framed by the desktop and with its frame at the place it asked for,
// as the desktop has reported it: the native window says where a move asked
// it to be as soon as it is asked, while a shown widget's own place changes
// only with the desktop's reports. A late report of an older place sets the
// native window back until the desktop's answer arrives.
inline bool FramedWhereAsked(const QWidget* w) {
  const QWindow* handle = w->windowHandle();
  return handle && handle->isExposed() && handle->frameMargins().top() > 0 &&
         handle->framePosition() == FrameCorner(w) && w->pos() == FrameCorner(w);
}
