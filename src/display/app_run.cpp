#include <memory>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "traffic/shell/startup.h"
#include "traffic/timecheck/time_setter.h"
#include "display/torvask_program.h"
#include "ui/qt_dialogs.h"

namespace torvask {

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
  deps.http = std::make_unique<CurlHttpClient>();
  deps.programFolder = ProgramFolder("TORVASK_HOME");
  app.setQuitOnLastWindowClosed(false);
  TorvaskProgram program(std::move(deps));
  if (!program.Create()) return 0;
  dialogs.setParent(program.app().form1());
  return app.exec();
}

}  // namespace torvask
