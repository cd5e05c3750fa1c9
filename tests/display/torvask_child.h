#pragma once
// torvask as a child process, as a user starts it: a home folder of its own,
// a guard that ends a child a test leaves running, and a virtual X server of
// its own for tests that look at the screen or need a window manager.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <filesystem>
#include <functional>

#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"

namespace torvask_child {

namespace fs = std::filesystem;

inline bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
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
// another test's. Server 1 is a decoder server of its own that fails every
// poll, as a server that is not there does: on the default port another
// program may answer.
class TorvaskHome {
 public:
  TorvaskHome() : dir_(MakeTempFolder("torvask-process")) {
    fs::create_directories(dir_ / "config");
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    IniFile ini(dir_ / "skarnel.ini");
    // The time check must ask nobody: no host, no query.
    ini.writeString("server", "time", "");
    serverOne_.setMode(FakeDecoderServer::Mode::httpError);
    ini.writeString("datasource", "basestation", serverOne_.host());
    ini.writeInteger("datasource", "rtlport", serverOne_.port());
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

  // Once a poll reached the server the start-up is over and the feed runs;
  // false when none came within the bound, or the child ended first.
  static bool waitForPoll(QProcess& child, const FakeDecoderServer& server, int limitMs = 120000) {
    return WaitUntil([&] { return child.state() != QProcess::Running || server.pageRequests() > 0; },
                     limitMs) &&
           server.pageRequests() > 0;
  }

 private:
  fs::path dir_;
  FakeDecoderServer serverOne_;
};

// A virtual X server of its own: no other test's windows on its screen.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const QString& screen) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return;
    // The server picks a free display and tells its number on standard output.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-noreset", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    WaitUntil(
        [&] {
          server_.waitForReadyRead(50);
          number += server_.readAllStandardOutput();
          return number.contains('\n') || server_.state() != QProcess::Running;
        },
        10000);
    if (number.contains('\n')) name_ = ":" + QString::fromLatin1(number.trimmed());
  }
  bool ok() const { return !name_.isEmpty(); }
  const QString& name() const { return name_; }

 private:
  QProcess server_;
  ChildGuard serverGuard_{server_};
  QString name_;
};

}  // namespace torvask_child
