// The pellwin program as a user meets it on a desktop: on a virtual X
// server of its own with a window manager (openbox), as the program starts.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "wingrab/window_grab.h"
#include "../child_process.h"
#include "../start_stop_test_helpers.h"

namespace {

using namespace pellwin::start_stop_test;
namespace fs = std::filesystem;

// Xvfb on a free display with openbox on it; not ok when either is missing.
class Desktop {
 public:
  Desktop() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty()) {
      return;
    }
    // The server picks a free display and tells its number on standard output.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    WaitUntil([&] {
      server_.waitForReadyRead(50);
      number += server_.readAllStandardOutput();
      return number.contains('\n') || server_.state() != QProcess::Running;
    });
    if (!number.contains('\n')) return;
    name_ = ":" + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name_);
    manager_.setProcessEnvironment(env);
    manager_.start("openbox", {});
    // Give the manager the moment it needs to take over the screen.
    ok_ = manager_.waitForStarted(10000);
    QThread::msleep(1000);
    ok_ = ok_ && manager_.state() == QProcess::Running;
  }
  bool ok() const { return ok_; }
  const QString& name() const { return name_; }

 private:
  QProcess server_;
  ChildGuard serverGuard_{server_};
  QProcess manager_;
  ChildGuard managerGuard_{manager_};
  QString name_;
  bool ok_ = false;
};

TEST(PellwinOnADesktop, InstructionsScreenOpensAboveTheMainWindow) {
  Desktop desktop;
  if (!desktop.ok()) GTEST_SKIP() << "needs Xvfb and openbox";
  const fs::path home = MakeTempFolder("pellwin_desktop");
  ASSERT_FALSE(home.empty());
  // The recording's name is in the main window's title once START has run.
  const fs::path recording = home / "desktop-test.bin";
  fs::copy_file(SampleFile(), recording);
  const std::uint32_t base = FreePortBase();
  ASSERT_NE(base, 0u);

  QProcess child;
  ChildGuard guard{child};
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", desktop.name());
  env.insert("PELLWIN_HOME", QString::fromStdString(home.string()));
  env.insert("PELLWIN_REPLAY", QString::fromStdString(recording.string()));
  env.insert("PELLWIN_LISTEN_ADDRESS", "127.0.0.1");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QString(SUITE_BINARY_DIR "/bin/pellwin"), {"-run", QString("-portbase=%1").arg(base)});
  ASSERT_TRUE(child.waitForStarted(10000));

  wingrab::XDisplay screen(desktop.name().toStdString());
  ASSERT_TRUE(screen.connected());
  const std::string tuner = " - R820T - I/Q replay " + recording.filename().string();
  std::uint32_t main = 0, instructions = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        main = screen.findWindow("pellwin" + tuner + tuner);  // after START
        instructions = screen.findWindow("pellwin");
        return main != 0 && instructions != 0;
      },
      20000));
  EXPECT_TRUE(WaitUntil([&] { return screen.above(instructions, main); }, 5000));

  child.terminate();
  ASSERT_TRUE(child.waitForFinished(10000));
  fs::remove_all(home);
}

}  // namespace
