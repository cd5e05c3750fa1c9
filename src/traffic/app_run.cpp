/*
 * Wires the program's services, held as locals, into a ShellEnv, creates the windows from it and
 * runs the Qt event loop.
 */
#include <memory>

#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "traffic/app_windows.h"
#include "traffic/startup.h"
#include "traffic/time_setter.h"
#include "traffic/traffic_shell.h"
#include "ui/qt_dialogs.h"

int RunTorvask(QApplication& app) {
  // The env keeps raw pointers to these locals, so they are declared before torvask and outlive
  // it.
  AppContext ctx;
  QtDialogs dialogs;
  RegistryStore registry = RegistryStore::LocalMachine();
  SystemTimeSetter timeSetter;
  SntpShellTimeCheck timeCheck(DefaultClock(), timeSetter);
  ShellEnv env;
  env.ctx = &ctx;
  env.dialogs = &dialogs;
  env.registry = &registry;
  env.clock = &DefaultClock();
  env.hooks.timeCheck = &timeCheck;
  TrafficShell traffic(DefaultClock(), ProgramFolder("TORVASK_HOME"),
                       std::make_unique<CurlHttpClient>());
  env.hooks.traffic = &traffic;
  app.setQuitOnLastWindowClosed(false);
  TorvaskApp torvask(env);
  // When Create fails, the function returns 0 without entering the event loop.
  if (!torvask.Create()) return 0;
  dialogs.setParent(torvask.form1());
  ReadFeedSettingsFrom(traffic, *torvask.configWindow());
  return app.exec();
}
