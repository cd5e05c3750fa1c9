#pragma once
// The squawk pop-up: a borderless stay-on-top window filled by a read-only
// memo, hidden by a click on it. Nothing shows it or writes its text; the
// start-up and the colour editor give it the no-position list's colours.
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/dialogs.h"

namespace torvask {

class Tfossr : public QWidget {
  Q_OBJECT
 public:
  Tfossr();

  QPlainTextEdit* messr;

  // The memo's background and text colours (colour values).
  void setColours(ColorValue background, ColorValue font);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace torvask
