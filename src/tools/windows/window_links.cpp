/*
 * Finds the program's windows by object name among Qt's top-level widgets and sets toggle buttons
 * in them. Nothing is cached: each call searches again, and a window that is not found comes
 * through as null.
 */
#include "tools/windows/window_links.h"

#include <QAbstractButton>
#include <QApplication>

#include "traffic/settings/control_names.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/settings_controls.h"
#include "ui/speed_button.h"

namespace torvask {

QWidget* TopLevelWindow(const char* objectName) {
  const QString name = QString::fromLatin1(objectName);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) return w;
  return nullptr;
}

RadarWindow* KeyTargetRadar() {
  auto* radar2 = qobject_cast<RadarWindow*>(TopLevelWindow(window_names::kRadar2));
  // qobject_cast gives null for a missing window and for one of another class, so both fall
  // through to radar window 1.
  if (radar2 && radar2->isActiveWindow()) return radar2;
  return qobject_cast<RadarWindow*>(TopLevelWindow(window_names::kRadar1));
}

void SetButtonOfBuiltWindow(QWidget* window, const char* buttonName, bool down) {
  auto* button = window ? ControlOfWindow<QAbstractButton>(*window, buttonName) : nullptr;
  // SpeedButton has its own setter for the pushed state, so it is tried before the general
  // setChecked.
  if (auto* speed = qobject_cast<SpeedButton*>(button)) speed->setPushedDown(down);
  else if (button) button->setChecked(down);
}

void ReleaseButton(const char* windowName, const char* buttonName) {
  SetButtonOfBuiltWindow(TopLevelWindow(windowName), buttonName, false);
}

}  // namespace torvask
