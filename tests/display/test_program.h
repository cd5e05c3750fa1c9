#pragma once
// The display wired as the program wires it, kept inside one test folder:
// its own registry, settings key and instance lock, the machine's clock and
// a real HTTP client.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "display/torvask_program.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/registry_store.h"
#include "traffic/shell/app_hooks.h"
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
  // No time server is asked: the check counts as failed.
  static NullTimeCheck noTimeServer;
  deps.timeCheck = &noTimeServer;
  return deps;
}

// Lets the program run until the condition holds, at most 20 s (ticks come every 2 s).
inline bool RunUntil(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

// A test of the program in a folder of its own: TORVASK_HOME points at it
// while the test runs and the registry lies inside it. The folder goes last,
// after everything a deriving fixture made.
class TorvaskHomeTest : public ::testing::Test {
 protected:
  explicit TorvaskHomeTest(const std::string& folderName)
      : dir(MakeTempFolder(folderName)), registry(dir / "registry") {
    setenv("TORVASK_HOME", dir.c_str(), 1);
  }
  ~TorvaskHomeTest() override {
    unsetenv("TORVASK_HOME");
    std::filesystem::remove_all(dir);
  }

  const std::filesystem::path dir;
  RegistryStore registry;
  ScriptedDialogs dialogs;
};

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
