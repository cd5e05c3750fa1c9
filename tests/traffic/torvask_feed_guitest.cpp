// The display end to end: the program's windows, the Configuration window's
// server row, the real feed timer and HTTP client, polling a decoder server on
// 127.0.0.1 until the aircraft table holds the server's traffic.
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "fixtures/fake_decoder_server.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/registry_store.h"
#include "traffic/app_windows.h"
#include "traffic/config_window.h"
#include "traffic/traffic_shell.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::set<std::string> LiveAddresses(const FlightTable& table) {
  std::set<std::string> hexes;
  for (const auto& f : table.flights)
    if (!f.dropped && !f.hex.empty()) hexes.insert(f.hex);
  return hexes;
}

std::set<std::string> ServedAddresses(const std::string& body) {
  std::set<std::string> hexes;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const std::string line = body.substr(start, end - start);
    if (!line.empty()) hexes.insert(line.substr(0, line.find(':')));
    start = end + 1;
  }
  return hexes;
}

TEST(TorvaskFeed, TableFillsFromTheDecoderServer) {
  const fs::path dir = MakeTempFolder("torvask-feed");
  setenv("TORVASK_HOME", dir.c_str(), 1);
  FakeDecoderServer server;

  AppContext ctx;
  ScriptedDialogs dialogs;
  RegistryStore registry(dir / "registry");
  TrafficShell traffic(DefaultClock(), dir, std::make_unique<CurlHttpClient>());

  ShellEnv env;
  env.ctx = &ctx;
  env.dialogs = &dialogs;
  env.registry = &registry;
  env.clock = &DefaultClock();
  env.instanceFolder = dir;
  env.hooks.traffic = &traffic;
  {
    TorvaskApp app(env);
    ASSERT_TRUE(app.Create());
    // The user points server 1 of the Configuration window at the server.
    TForm11& config = *app.configWindow();
    config.edBase->setText(QString::fromStdString(server.host()));
    config.edport->setText(QString::number(server.port()));
    config.edserverpw->setText("qbhoj0");
    config.cbsrv->setChecked(true);
    ReadFeedSettingsFrom(traffic, config);

    const std::set<std::string> served = ServedAddresses(server.body());
    ASSERT_FALSE(served.empty());
    // The first tick comes 2 s after the start-up; allow a few.
    QElapsedTimer waited;
    waited.start();
    while (LiveAddresses(traffic.core().table).size() < served.size() && waited.elapsed() < 15000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_EQ(LiveAddresses(traffic.core().table), served);
    EXPECT_GE(server.pageRequests(), 1u);
    EXPECT_EQ(traffic.feed().state().serverretry[0], kRetryConnected);
    ctx.flags.quitting = true;  // leave without the quit question
  }
  unsetenv("TORVASK_HOME");
  fs::remove_all(dir);
}

}  // namespace
