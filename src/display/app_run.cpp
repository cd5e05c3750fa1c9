#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/text_helpers.h"
#include "traffic/shell/startup.h"
#include "traffic/timecheck/time_setter.h"
#include "display/torvask_program.h"
#include "ui/desktop_open.h"
#include "ui/qt_dialogs.h"
#include "ui/terminate_signals.h"

namespace torvask {

namespace {

// TORVASK_RELAY_PORT moves the relay's listener off 7979, so that programs
// running side by side (tests) need not share one port.
std::uint16_t RelayPort() {
  const char* text = std::getenv("TORVASK_RELAY_PORT");
  const std::optional<std::int32_t> port = text ? ParseInteger(text) : std::nullopt;
  return port && *port >= 1 && *port <= 65535 ? static_cast<std::uint16_t>(*port) : 7979;
}

}  // namespace

int RunTorvask(QApplication& app) {
  QtDialogs dialogs;
  RegistryStore registry = RegistryStore::LocalMachine();
  SystemTimeSetter timeSetter;
  SntpShellTimeCheck timeCheck(DefaultClock(), timeSetter);
  TorvaskProgramDeps deps;
  deps.dialogs = &dialogs;
  deps.registry = &registry;
  deps.clock = &DefaultClock();
  deps.timeCheck = &timeCheck;
  deps.openUrl = OpenWithDesktop;
  deps.http = std::make_unique<CurlHttpClient>();
  deps.programFolder = ProgramFolder("TORVASK_HOME");
  deps.relayPort = RelayPort();
  app.setQuitOnLastWindowClosed(false);
  TorvaskProgram program(std::move(deps));
  // Log-out, shut-down and Ctrl+C end the program as its quit does, without
  // the question and without any dialog that nobody would answer.
  CatchTerminateSignals(&app, [&program, &dialogs] {
    dialogs.answerUnattended(std::cerr);
    if (TForm1* form1 = program.app().form1()) form1->endOnSignal();
  });
  if (!program.Create()) {
    // Nothing is shown; a user starting it from a terminal learns why.
    std::cerr << "torvask: another instance is running; this one ends.\n";
    return 0;
  }
  dialogs.setParent(program.app().form1());
  return app.exec();
}

}  // namespace torvask
