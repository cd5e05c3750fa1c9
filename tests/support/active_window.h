#pragma once

#include <QApplication>
#include <QWidget>

// Makes the window Qt's active one without asking for the X focus: that is
// shared with the test programs running beside this one on the same display,
// so another program's window may take it at any moment.
inline bool MakeActiveWindow(QWidget* window) {
  QApplication::setActiveWindow(window);
  return QApplication::activeWindow() == window;
}
