/*
 * Builds a window of labels and read-only text, and routes its input through one event filter set
 * on the window and its child widgets. Key presses go to forwardKey and end there, while a mouse
 * press on Panel1 hides the window. Showing and hiding are reported through shown.
 */
#include "tools/windows/help_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "tools/core/help_text.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

TForm7::TForm7(HelpWindowEnv env) : QWidget(nullptr, Qt::Tool), env_(std::move(env)) {
  setObjectName(window_names::kHelp);
  setWindowTitle("Skarnel Help");
  StaticText1 = NewControl<QLabel>(this, "StaticText1", "Skarnel Tavrix Edition");
  StaticText2 = NewControl<QLabel>(this, "StaticText2", ToQString(HelpVersionLine(env_.buildtext)));
  Memo1 = NewControl<QPlainTextEdit>(this, "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFont(QFont("DejaVu Sans Mono", 9));
  QStringList lines;
  for (const std::string& line : HelpLines()) lines << ToQString(line);
  Memo1->setPlainText(lines.join('\n'));
  Panel1 = NewControl<QLabel>(this, "Panel1", "Click here to close");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setMinimumHeight(24);
  Panel1->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StaticText1);
  layout->addWidget(StaticText2);
  layout->addWidget(Memo1, 1);
  layout->addWidget(Panel1);
  installEventFilter(this);
  // Must follow the creation of the children. The search is recursive, so it also reaches the
  // inner widgets of Memo1. Installing the filter on Panel1 again only moves it, so its events
  // still arrive once.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  resize(360, 520);
}

void TForm7::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (env_.shown) env_.shown(true);
}

void TForm7::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (env_.shown) env_.shown(false);
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
    hide();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    if (env_.forwardKey) env_.forwardKey(static_cast<QKeyEvent*>(event));
    // The key is consumed even when forwardKey is unset, so the arrow keys don't scroll Memo1.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace torvask
