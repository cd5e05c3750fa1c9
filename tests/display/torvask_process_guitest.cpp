// The torvask program as a child process, as a user starts and ends it: a
// signal ends it with its settings saved, a second start says why it ends,
// and under a window manager the tool-bar window stays where it was over
// restarts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <functional>
#include <string>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QThread::msleep(20);
  }
  return true;
}

// Kills a child that is still running when a test ends early.
struct ChildGuard {
  QProcess& process;
  ~ChildGuard() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(5000);
  }
};

// A program folder of its own, with the user's folders inside it: the
// registry stand-in, the instance lock and the settings key never meet
// another test's.
class TorvaskHome {
 public:
  TorvaskHome() : dir_(MakeTempFolder("torvask-process")) {
    fs::create_directories(dir_ / "config");
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    // The time check must ask nobody: no host, no query.
    IniFile ini(dir_ / "skarnel.ini");
    ini.writeString("server", "time", "");
    ini.save();
  }
  ~TorvaskHome() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  fs::path settings() const { return dir_ / "skarnel.ini"; }

  void start(QProcess& child, const QString& display = {}) const {
    // An earlier run's handle must not pass for this run's.
    IniFile ini(settings());
    ini.writeString("process", "window", "");
    ini.save();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVASK_HOME", QString::fromStdString(dir_.string()));
    env.insert("HOME", QString::fromStdString(dir_.string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "run").string()));
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    child.setProcessEnvironment(env);
    child.start(QString(SUITE_BINARY_DIR "/bin/torvask"), {});
  }

  // The start-up has begun once the main window wrote its handle; from then
  // on a signal waits for the start-up's end instead of killing the program.
  bool waitForMainWindow(QProcess& child) const {
    return WaitUntil(
        [&] {
          return child.state() != QProcess::Running ||
                 !IniFile(settings()).readString("process", "window").empty();
        },
        30000);
  }

 private:
  fs::path dir_;
};

TEST(TorvaskProcess, SigtermEndsItWithTheChangedServerPortSaved) {
  TorvaskHome home;
  // The settings the user chose differ from skarnel.ini: a named
  // configuration whose server port was changed.
  {
    IniFile ini(home.settings());
    ini.writeString("LastIniFile", "filename", "moved");
    ini.save();
    fs::create_directories(home.dir() / "skarnel-config");
    IniFile moved(home.dir() / "skarnel-config" / "moved.ini");
    moved.writeString("datasource", "rtlport", "4321");
    moved.writeString("server", "time", "");
    moved.save();
  }
  QProcess child;
  ChildGuard guard{child};
  home.start(child);
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(home.waitForMainWindow(child));
  ASSERT_EQ(child.state(), QProcess::Running);

  child.terminate();  // SIGTERM
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  IniFile ini(home.settings());
  EXPECT_EQ(ini.readString("datasource", "rtlport"), "4321");
  EXPECT_EQ(ini.readString("firstrun", "firstrun"), "0");
}

TEST(TorvaskProcess, SecondStartSaysWhyItEnds) {
  TorvaskHome home;
  SingleInstance first("quarvex.torvask.exe", home.dir() / "run");
  ASSERT_TRUE(first.acquired());
  QProcess child;
  ChildGuard guard{child};
  home.start(child);
  ASSERT_TRUE(child.waitForFinished(30000));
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
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("openbox").isEmpty())
      return;
    // The server picks a free display and tells its number on standard output.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    WaitUntil(
        [&] {
          server_.waitForReadyRead(50);
          number += server_.readAllStandardOutput();
          return number.contains('\n') || server_.state() != QProcess::Running;
        },
        10000);
    if (!number.contains('\n')) return;
    display_ = ":" + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("HOME", QString::fromStdString(dir.string()));  // its own settings folder
    manager_.setProcessEnvironment(env);
    manager_.start("openbox", {});
    ok_ = manager_.waitForStarted(10000);
    // Give the manager the moment it needs to take over the screen.
    QThread::msleep(1000);
    ok_ = ok_ && manager_.state() == QProcess::Running;
  }
  bool ok() const { return ok_; }
  const QString& display() const { return display_; }

 private:
  QProcess server_;
  ChildGuard serverGuard_{server_};
  QProcess manager_;
  ChildGuard managerGuard_{manager_};
  QString display_;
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
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    IniFile ini(home.settings());
    EXPECT_EQ(ini.readInteger("main", "left", -1), 300);
    EXPECT_EQ(ini.readInteger("main", "top", -1), 400);
  }
}

}  // namespace
