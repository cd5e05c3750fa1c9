/*
 * Builds the borderless pop-up around its memo, recolours it on request and hides it on a mouse
 * press.
 */
#include "tools/windows/squawk_popup.h"

#include <QEvent>
#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

namespace {

// Red is the lowest byte: 0xF0FBFF gives red 255, green 251 and blue 240.
QColor ToColor(ColorValue v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

}  // namespace

Tfossr::Tfossr()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(window_names::kSquawk);
  messr = NewControl<QPlainTextEdit>(this, "messr");
  messr->setReadOnly(true);
  messr->setFont(QFont("DejaVu Sans Mono", 8));
  // A scroll area's mouse events go to its viewport, so a filter on the memo itself would miss the
  // clicks.
  messr->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(messr);
  setColours(0xC0C0C0, 0xF0FBFF);  // grey with cream text
  resize(240, 120);
}

void Tfossr::setColours(ColorValue background, ColorValue font) {
  QPalette palette = messr->palette();
  palette.setColor(QPalette::Base, ToColor(background));
  palette.setColor(QPalette::Text, ToColor(font));
  messr->setPalette(palette);
}

bool Tfossr::eventFilter(QObject* watched, QEvent* event) {
  if (watched == messr->viewport() && event->type() == QEvent::MouseButtonPress) {
    hide();
    // The press ends here, so the memo doesn't start a text selection.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace torvask
