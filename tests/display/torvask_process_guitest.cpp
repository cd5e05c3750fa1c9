// The torvask program as a child process, as a user starts and ends it: a
// signal ends it with its settings saved, a second start says why it ends,
// and under a window manager the tool-bar window stays where it was over
// restarts.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <string>

#include "platform/ini_file.h"
#include "platform/single_instance.h"
#include "torvask_child.h"

namespace {

namespace fs = std::filesystem;
using namespace torvask_child;

TEST(TorvaskProcess, SigtermEndsItWithTheChangedServerPortSaved) {
  TorvaskHome home;
  // The settings the user chose differ from skarnel.ini: a named
  // configuration whose server port was changed, to a server of the test's.
  FakeDecoderServer moved;
  moved.setMode(FakeDecoderServer::Mode::noData);
  {
    IniFile ini(home.settings());
    ini.writeString("LastIniFile", "filename", "moved");
    ini.save();
    fs::create_directories(home.dir() / "skarnel-config");
    IniFile named(home.dir() / "skarnel-config" / "moved.ini");
    named.writeInteger("datasource", "rtlport", moved.port());
    named.writeString("server", "time", "");
    named.save();
  }
  QProcess child;
  ChildGuard guard{child};
  home.start(child);
  ASSERT_TRUE(child.waitForStarted(10000));
  // Its first poll reaching the changed port says the start-up is over.
  ASSERT_TRUE(TorvaskHome::waitForPoll(child, moved));
  ASSERT_EQ(child.state(), QProcess::Running);

  child.terminate();  // SIGTERM
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  IniFile ini(home.settings());
  EXPECT_EQ(ini.readString("datasource", "rtlport"), std::to_string(moved.port()));
  EXPECT_EQ(ini.readString("firstrun", "firstrun"), "0");
}

TEST(TorvaskProcess, SecondStartSaysWhyItEnds) {
  TorvaskHome home;
  SingleInstance first("quarvex.torvask.exe", home.dir() / "run");
  ASSERT_TRUE(first.acquired());
  QProcess child;
  ChildGuard guard{child};
  home.start(child);
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  const std::string said = child.readAllStandardError().toStdString();
  EXPECT_NE(said.find("another instance is running"), std::string::npos) << said;
}

// A virtual X server of its own with a window manager that puts a title bar
// and a border around every window, as a desktop does.
class FramedDesktop {
 public:
  explicit FramedDesktop(const fs::path& dir) {
    if (!display_.ok() || QStandardPaths::findExecutable("openbox").isEmpty()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_.name());
    env.insert("HOME", QString::fromStdString(dir.string()));  // its own settings folder
    manager_.setProcessEnvironment(env);
    manager_.start("openbox", {});
    ok_ = manager_.waitForStarted(10000);
    // Give the manager the moment it needs to take over the screen.
    QThread::msleep(1000);
    ok_ = ok_ && manager_.state() == QProcess::Running;
  }
  bool ok() const { return ok_; }
  const QString& display() const { return display_.name(); }

 private:
  VirtualDisplay display_{"1280x1024x24"};
  QProcess manager_;
  ChildGuard managerGuard_{manager_};
  bool ok_ = false;
};

TEST(TorvaskProcess, ToolBarWindowStaysWhereItWasOverRestarts) {
  TorvaskHome home;
  FramedDesktop desktop(home.dir());
  if (!desktop.ok()) GTEST_SKIP() << "needs Xvfb and openbox";
  {
    IniFile ini(home.settings());
    ini.writeInteger("main", "left", 300);
    ini.writeInteger("main", "top", 400);
    ini.save();
  }
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    QProcess child;
    ChildGuard guard{child};
    home.start(child, desktop.display());
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(home.waitForMainWindow(child));
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    IniFile ini(home.settings());
    EXPECT_EQ(ini.readInteger("main", "left", -1), 300);
    EXPECT_EQ(ini.readInteger("main", "top", -1), 400);
  }
}

}  // namespace
