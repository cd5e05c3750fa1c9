#include "receiver/app/receiver_app.h"

#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/program_folder.h"
#include "receiver/pipeline/command_line.h"
#include "receiver/app/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"

namespace pellwin {

namespace {

int gSignalPipe[2] = {-1, -1};

void OnTerminateSignal(int) {
  char byte = 1;
  // Only async-signal-safe work here: the GUI thread does the rest.
  [[maybe_unused]] auto n = ::write(gSignalPipe[1], &byte, 1);
}

// Turns SIGTERM and SIGINT into a call on the GUI thread.
void CatchTerminateSignals(QObject* context, std::function<void()> onSignal) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal] {
    char byte;
    [[maybe_unused]] auto n = ::read(gSignalPipe[0], &byte, 1);
    onSignal();
  });
  struct sigaction action = {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

QHostAddress ListenAddressFromEnvironment() {
  const char* text = std::getenv("PELLWIN_LISTEN_ADDRESS");
  QHostAddress address;
  if (text && *text && address.setAddress(QString::fromLatin1(text))) return address;
  return QHostAddress::Any;
}

int RunPellwin(QApplication& app) {
  app.setApplicationName(QStringLiteral("pellwin"));
  app.setQuitOnLastWindowClosed(false);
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
  setup.receiver = MakeReceiver(setup, MakeSdrDevice(), ListenAddressFromEnvironment());

  TForm1 form1(std::move(setup));
  dialogs.setParent(&form1);
  CatchTerminateSignals(&form1, [&form1] { form1.closeWithoutAsking(); });
  form1.InitForm();
  form1.show();
  return app.exec();
}

}  // namespace pellwin
