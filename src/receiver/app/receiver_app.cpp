/*
 * Starts the receiver: one setup collects the dialogs, clock, folder and arguments, moves into the
 * main window, and the Qt event loop then runs until the program quits.
 */
#include "receiver/app/receiver_app.h"

#include <csignal>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/program_folder.h"
#include "receiver/pipeline/command_line.h"
#include "receiver/app/main_window.h"
#include "ui/desktop_open.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"
#include "ui/terminate_signals.h"

namespace pellwin {

// An unset, empty or unparsable value gives every interface.
QHostAddress ListenAddressFromEnvironment() {
  const char* text = std::getenv("PELLWIN_LISTEN_ADDRESS");
  QHostAddress address;
  if (text && *text && address.setAddress(QString::fromLatin1(text))) return address;
  return QHostAddress::Any;
}

int RunPellwin(QApplication& app) {
  app.setApplicationName(QStringLiteral("pellwin"));
  app.setQuitOnLastWindowClosed(false);
  // Writing to a connection the peer has closed then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> argv;
  for (const QString& a : app.arguments()) argv.push_back(FromQString(a));
  QtDialogs dialogs;
  ReceiverWindowSetup setup;
  setup.dialogs = &dialogs;
  setup.clock = &DefaultClock();
  setup.programFolder = ProgramFolder("PELLWIN_HOME");
  setup.args.assign(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  setup.commandLine = CommandLineText(argv);
  setup.openDocument = OpenWithDesktop;
  // Comes last because MakeReceiver is handed the setup filled above.
  setup.receiver = MakeReceiver(setup, MakeSdrDevice(), ListenAddressFromEnvironment());

  TForm1 form1(std::move(setup));
  // The dialogs exist before the window, whose setup points to them, so their parent follows here.
  dialogs.setParent(&form1);
  CatchTerminateSignals(&form1, [&form1] { form1.closeWithoutAsking(); });
  form1.InitForm();
  form1.show();
  return app.exec();
}

}  // namespace pellwin
