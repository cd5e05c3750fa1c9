#pragma once
// Building controls whose objectName is their control name ("spbquit",
// "cbsrv"), so settings code, tests and style sheets find them by that name.
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <utility>

// new Control(args..., parent) named `name`; the parent owns it.
template <class Control, class... Args>
Control* NewControl(QWidget* parent, const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)..., parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The child of `root` with that control name and type; nullptr when missing.
template <class Control>
Control* FindControl(const QObject* root, const char* name) {
  return root->findChild<Control*>(QString::fromLatin1(name));
}

// The child of `root` with that control name and type, for a reader that the
// control must exist for: a renamed or missing control throws
// std::logic_error naming "window.control" instead of leaving the reader on
// a default.
template <class Control>
Control& RequireControl(const QObject* root, const char* name) {
  if (Control* control = FindControl<Control>(root, name)) return *control;
  throw std::logic_error("no control " + root->objectName().toStdString() + "." + name);
}
