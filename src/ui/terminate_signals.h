#pragma once
// SIGTERM and SIGINT (log-out, shut-down, Ctrl+C in a terminal) turned into a
// call on the GUI thread, so a program can close as if the user had closed
// it instead of being killed with its settings unsaved.
#include <QObject>
#include <functional>

// From now on both signals call onSignal on the thread of `context` (once per
// signal); the call is dropped when `context` is destroyed. The signal handler
// itself only writes one byte to a socket pair, which is all that is safe
// there. Call it once per process.
void CatchTerminateSignals(QObject* context, std::function<void()> onSignal);
