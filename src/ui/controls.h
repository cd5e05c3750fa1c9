#pragma once
// Building controls whose objectName is their control name ("spbquit",
// "cbsrv"), so settings code, tests and style sheets find them by that name.
#include <QString>
#include <QWidget>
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
