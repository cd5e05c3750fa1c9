#pragma once
// The display's dependencies as the program makes them, kept inside one
// folder: its own registry, settings key and instance lock, the machine's
// clock and a real HTTP client. For the program tests and benchmarks alike.
#include <QString>

#include <filesystem>
#include <memory>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "traffic/shell/app_hooks.h"
#include "traffic/shell/config_window.h"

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
  // No test starts the desktop's launcher: as on a machine without one, no
  // web page opens. A test that follows the pages sets its own.
  deps.openUrl = [](const QUrl&) { return false; };
  return deps;
}

// Server 1 in a settings file, for the start that reads it.
inline void StoreServerOne(const std::filesystem::path& settings, const FakeDecoderServer& server) {
  IniFile ini(settings);
  ini.writeString("datasource", "basestation", server.host());
  ini.writeInteger("datasource", "rtlport", server.port());
  ini.save();
}

// Server 1 of the Configuration window, as a user would set it, on the server.
inline void PointServerOneAt(TForm11& config, const FakeDecoderServer& server) {
  config.edBase->setText(QString::fromStdString(server.host()));
  config.edport->setText(QString::number(server.port()));
  config.edserverpw->setText("qbhoj0");
  config.cbsrv->setChecked(true);
}

}  // namespace torvask
