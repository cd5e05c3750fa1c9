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
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "test_program_deps.h"
#include "traffic/shell/main_window.h"

namespace torvask {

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
//
// Server 1 starts on a decoder server of the test's own that fails every
// poll, as a server that is not there does: on the default port another
// program may answer. A test that wants traffic points server 1 elsewhere.
class TorvaskHomeTest : public ::testing::Test {
 protected:
  explicit TorvaskHomeTest(const std::string& folderName)
      : dir(MakeTempFolder(folderName)), registry(dir / "registry") {
    setenv("TORVASK_HOME", dir.c_str(), 1);
    absentServer.setMode(FakeDecoderServer::Mode::httpError);
    StoreServerOne(dir / "skarnel.ini", absentServer);
  }
  ~TorvaskHomeTest() override {
    unsetenv("TORVASK_HOME");
    std::filesystem::remove_all(dir);
  }

  const std::filesystem::path dir;
  RegistryStore registry;
  ScriptedDialogs dialogs;
  FakeDecoderServer absentServer;
};

// Quits as the user does, answering "Yes", so the shut-down runs and saves.
inline void QuitProgram(TorvaskProgram& program, ScriptedDialogs& dialogs) {
  dialogs.answerMessage(DialogButton::Yes);
  program.app().form1()->spbquitClick();
}

}  // namespace torvask
