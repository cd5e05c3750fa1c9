#pragma once
// The program's other windows as the tool windows reach them: by object
// name among the top-level windows, which all exist once the start-up runs.
#include <QApplication>
#include <QWidget>

#include "traffic/settings/control_names.h"
#include "ui/speed_button.h"

namespace torvask {

template <class Window = QWidget>
Window* FindTopLevelWindow(const char* objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(objectName)) return qobject_cast<Window*>(w);
  return nullptr;
}

// Puts a speed button of the main window up (a closed window's button).
inline void PutMainButtonUp(const char* buttonName) {
  if (QWidget* main = FindTopLevelWindow(window_names::kMain))
    if (auto* button = main->findChild<SpeedButton*>(QLatin1String(buttonName)))
      button->setPushedDown(false);
}

}  // namespace torvask
