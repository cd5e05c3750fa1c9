#pragma once
// Handing an address to the desktop's own program for it (web browser,
// document viewer). Windows take an OpenUrl and show what it answered; only
// the programs' run functions hand them OpenWithDesktop, so nothing else, and
// no test, ever starts the desktop's launcher.
#include <QUrl>
#include <functional>

// True when a program took the address, false when none could be started.
using OpenUrl = std::function<bool(const QUrl&)>;

// The desktop's launcher (QDesktopServices::openUrl). False, for example, on
// a machine without one.
bool OpenWithDesktop(const QUrl& url);
