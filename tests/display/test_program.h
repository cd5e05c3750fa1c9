#pragma once
// The display wired as the program wires it, kept inside one test folder:
// its own registry, settings key and instance lock, the machine's clock and
// a real HTTP client.
#include <QString>

#include <filesystem>
#include <memory>

#include "fixtures/fake_decoder_server.h"
#include "display/torvask_program.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"

namespace torvask {

inline TorvaskProgramDeps TestProgramDeps(const std::filesystem::path& dir, Dialogs& dialogs,
                                          RegistryStore& registry) {
  TorvaskProgramDeps deps;
  deps.dialogs = &dialogs;
  deps.registry = &registry;
  deps.clock = &DefaultClock();
  deps.http = std::make_unique<CurlHttpClient>();
  deps.programFolder = dir;
  deps.instanceFolder = dir;
  deps.keyFile = dir / "settings.key";
  return deps;
}

// Server 1 of the Configuration window, as a user would set it, on the server.
inline void PointServerOneAt(TForm11& config, const FakeDecoderServer& server) {
  config.edBase->setText(QString::fromStdString(server.host()));
  config.edport->setText(QString::number(server.port()));
  config.edserverpw->setText("qbhoj0");
  config.cbsrv->setChecked(true);
}

// Quits as the user does, answering "Yes", so the shut-down runs and saves.
inline void QuitProgram(TorvaskProgram& program, ScriptedDialogs& dialogs) {
  dialogs.answerMessage(DialogButton::Yes);
  program.app().form1()->spbquitClick();
}

}  // namespace torvask
