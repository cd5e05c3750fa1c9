/*
 * Shows a colour by painting the panel's background from its palette, and signals left double
 * clicks.
 */
#include "ui/color_panel.h"

#include <QMouseEvent>

#include "ui/qt_dialogs.h"

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  setColor(0);
}

void ColorPanel::setColor(ColorValue value) {
  // Keeps the three colour bytes only, so 0x010000FF is stored as 0x000000FF.
  color_ = value & 0xFFFFFF;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color_));
  setPalette(p);
}

void ColorPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QFrame::mouseDoubleClickEvent(event);
}
