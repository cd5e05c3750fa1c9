/*
 * Carries a signal from its handler to the event loop through a socket pair: the handler writes to
 * one end, and a notifier on the other calls onSignal.
 */
#include "ui/terminate_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

void OnTerminateSignal(int) {
  char byte = 1;
  // Only async-signal-safe work here: the GUI thread does the rest.
  [[maybe_unused]] auto n = ::write(gSignalPipe[1], &byte, 1);
}

}  // namespace

void CatchTerminateSignals(QObject* context, std::function<void()> onSignal) {
  // On failure no handler is installed, so the signals keep their previous effect.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal] {
    char byte;
    // One byte per activation; bytes still waiting activate the notifier again.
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
