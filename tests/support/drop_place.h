#pragma once

#include <QPoint>
#include <QRect>

#include "ui/window_place.h"

// Where a user drags a window's frame to: a step down and right, or up and
// left where the available area ends, inside the area either way.
inline QPoint DropPlace(const QRect& frame, const QRect& available) {
  for (const QPoint step : {QPoint(61, 37), QPoint(-61, -37)}) {
    const QPoint dropped = FitFrameInside(frame.translated(step), available).topLeft();
    if (dropped != frame.topLeft()) return dropped;
  }
  return frame.topLeft();
}
