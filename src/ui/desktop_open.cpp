/*
 * Passes an address to QDesktopServices and returns its answer unchanged.
 */
#include "ui/desktop_open.h"

#include <QDesktopServices>

bool OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }
