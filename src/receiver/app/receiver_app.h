#pragma once
// The receiver program: the application title, the main window with the
// windows it owns, the start-up and the message loop. SIGTERM and SIGINT
// end the program as a close of the main window does (STOP and the settings
// saved), without the "exitdialog" question.
//
// Environment: PELLWIN_HOME moves the program folder (settings, list log);
// PELLWIN_REPLAY plays recordings instead of the dongles (replay_device.h);
// PELLWIN_LISTEN_ADDRESS, when set, is the one address the servers listen
// on (tests use 127.0.0.1), else every interface.
#include <QApplication>
#include <QHostAddress>

namespace pellwin {

// Runs the receiver; returns the exit code.
int RunPellwin(QApplication& app);

// The servers' listening address from PELLWIN_LISTEN_ADDRESS.
QHostAddress ListenAddressFromEnvironment();

}  // namespace pellwin
