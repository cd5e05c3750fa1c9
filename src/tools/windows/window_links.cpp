#include "tools/windows/window_links.h"

#include <QAbstractButton>
#include <QApplication>

#include "traffic/settings/control_names.h"
#include "traffic/shell/placeholder_windows.h"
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
  if (radar2 && radar2->isActiveWindow()) return radar2;
  return qobject_cast<RadarWindow*>(TopLevelWindow(window_names::kRadar1));
}

void ReleaseButton(const char* windowName, const char* buttonName) {
  QWidget* window = TopLevelWindow(windowName);
  auto* button = window ? window->findChild<QAbstractButton*>(QString::fromLatin1(buttonName)) : nullptr;
  if (auto* speed = qobject_cast<SpeedButton*>(button)) speed->setPushedDown(false);
  else if (button) button->setChecked(false);
}

}  // namespace torvask
