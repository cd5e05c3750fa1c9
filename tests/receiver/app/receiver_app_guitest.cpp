// The pellwin program as a child process on the replay device: START by
// itself, ports on 127.0.0.1, and SIGTERM as a clean close (settings saved,
// nothing left running).
#include "receiver/app/receiver_app.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "../child_process.h"
#include "../start_stop_test_helpers.h"

using namespace pellwin;

namespace {

using namespace start_stop_test;
namespace fs = std::filesystem;

// Called once Listening has seen the port, so the 200 ms cover the connection alone, not the
// program's start. abort then drops the socket at once.
bool Connects(quint16 port) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  bool ok = socket.waitForConnected(200);
  socket.abort();
  return ok;
}

TEST(PellwinProgram, RunsOnReplayOpensItsPortsAndEndsCleanlyOnSigterm) {
  fs::path home = MakeTempFolder("pellwin_program");
  ASSERT_FALSE(home.empty());
  std::uint32_t base = FreePortBase();
  ASSERT_NE(base, 0u);

  QProcess child;
  // Declared after child so that it is destroyed first, while the QProcess still exists: a failed
  // ASSERT returns at once and must not leave the program running.
  ChildGuard guard{child};
  StartPellwin(child, home.string(), SampleFile(), {"-run", "-nonag", QString("-portbase=%1").arg(base)});
  ASSERT_TRUE(child.waitForStarted(5000));

  // START runs 1750 ms after start-up.
  auto port = [base](std::uint32_t offset) { return static_cast<quint16>(base + offset); };
  ASSERT_TRUE(WaitUntil([&] { return Listening(port(1), true) && Listening(port(4), true); }, 20000));
  EXPECT_TRUE(Connects(port(1)));
  EXPECT_TRUE(Connects(port(4)));
  // The counter is in the file while the program still runs, and is still 1 after it ends, so
  // closing does not count a second run.
  EXPECT_EQ(IniFile(home / "pellwin.ini").readInteger("run", "count", 0), 1);
  EXPECT_FALSE(IniFile(home / "pellwin.ini").hasKey("sdr", "freqA"));  // written at exit

  child.terminate();  // SIGTERM
  ASSERT_TRUE(child.waitForFinished(10000));
  // Had the signal itself ended the process, QProcess would report CrashExit; NormalExit with code
  // 0 shows that the program caught SIGTERM and returned.
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);

  IniFile ini(home / "pellwin.ini");
  EXPECT_EQ(ini.readInteger("sdr", "freqA", 0), 1'090'000'000);
  EXPECT_EQ(ini.readString("udp", "port"), "31012");
  EXPECT_EQ(ini.readInteger("run", "count", 0), 1);
  EXPECT_FALSE(Listening(port(1), true));
  EXPECT_FALSE(Listening(port(4), true));
  fs::remove_all(home);
}

TEST(ListenAddress, FromTheEnvironment) {
  qputenv("PELLWIN_LISTEN_ADDRESS", "127.0.0.1");
  EXPECT_EQ(ListenAddressFromEnvironment(), QHostAddress(QHostAddress::LocalHost));
  // Text that does not parse gives the same result as a missing variable: every interface.
  qputenv("PELLWIN_LISTEN_ADDRESS", "not an address");
  EXPECT_EQ(ListenAddressFromEnvironment(), QHostAddress(QHostAddress::Any));
  qunsetenv("PELLWIN_LISTEN_ADDRESS");
  EXPECT_EQ(ListenAddressFromEnvironment(), QHostAddress(QHostAddress::Any));
}

}  // namespace
