/*
 * Registers one object as the QDesktopServices handler of three schemes and turns each call into a
 * test failure.
 */
#include "launcher_guard.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

namespace {

constexpr const char* kSchemes[] = {"http", "https", "file"};

}  // namespace

LauncherGuard::LauncherGuard() {
  // Qt looks the slot up by this name, so the string must match refuse.
  for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "refuse");
}

LauncherGuard::~LauncherGuard() {
  for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
}

void LauncherGuard::refuse(const QUrl& url) {
  ADD_FAILURE() << "a test reached the desktop's launcher with " << url.toString().toStdString();
}
