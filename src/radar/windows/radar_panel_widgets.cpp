/*
 * Small building blocks for the radar window: a side panel that signals clicks, a watcher that
 * runs a callback on chosen events, a maker of tool bar buttons and a delegate that colours list
 * rows. Both event filters only observe and pass the event on to the base class.
 */
#include "radar/windows/radar_panel_widgets.h"

#include <QMouseEvent>
#include <algorithm>

namespace torvask {

SidePanel::SidePanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
}

void SidePanel::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit freeAreaClicked();
}

// For objects that have this panel installed as their filter. A press of any button counts here,
// while on the panel itself only the left one does.
bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) emit freeAreaClicked();
  return QFrame::eventFilter(watched, event);
}

// The watched object is the parent, so the watcher is deleted along with it and needs no owner.
EventWatcher::EventWatcher(QObject* watched, std::initializer_list<QEvent::Type> types,
                           std::function<void()> call)
    : QObject(watched), types_(types), call_(std::move(call)) {
  watched->installEventFilter(this);
}

bool EventWatcher::eventFilter(QObject* watched, QEvent* event) {
  for (QEvent::Type type : types_)
    if (event->type() == type) {
      // Runs before the watched object handles the event itself.
      call_();
      break;
    }
  return QObject::eventFilter(watched, event);
}

SpeedButton* ToolBarButton(QWidget* parent, const char* name, const char* hint, const char* text,
                           bool toggle) {
  auto* button = new SpeedButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(QString::fromLatin1(hint));
  button->setText(QString::fromLatin1(text));
  if (toggle) {
    // Alone in a group of its own, so it may come up again.
    static int nextGroup = 1000;
    // Each toggle button gets the next number, 1000, then 1001, so pressing one never releases
    // another.
    button->setGroupIndex(nextGroup++);
    button->setAllowAllUp(true);
  }
  button->setAutoRaise(true);
  return button;
}

LineColourDelegate::LineColourDelegate(QObject* parent, Colours colours)
    : QStyledItemDelegate(parent), colours_(std::move(colours)) {}

void LineColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
  // Comes first, because it fills the option from the model and would overwrite colours set
  // earlier.
  QStyledItemDelegate::initStyleOption(option, index);
  if (!colours_) return;
  const auto [text, background] = colours_(index.row());
  option->backgroundBrush = background;
  option->palette.setColor(QPalette::Text, text);
  // The same colour as unselected text, so a selected row keeps its own.
  option->palette.setColor(QPalette::HighlightedText, text);
}

}  // namespace torvask
