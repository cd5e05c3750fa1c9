// torvask beside hostile files where it expects its own: named pipes that no
// writer opens, links to an endless device and a script whose includes are
// far too large. It starts, polls the decoder server on 127.0.0.1, draws the
// traffic and says on standard error which files it did not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <ostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fixtures/aircraft_db.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/waits_on_pipe.h"
#include "gl/shared_context.h"
#include "platform/ini_file.h"
#include "traffic/settings/control_names.h"
#include "ui/speed_button.h"
#include "radar_pixels.h"
#include "test_program.h"
#include "torvask_child.h"
#include "traffic/shell/app_context.h"
#include "wingrab/window_grab.h"

using namespace torvask;
using namespace torvask_child;

namespace {

namespace fs = std::filesystem;

const bool kPrepared = (PrepareSharedOpenGL(), true);

// Far beyond what the program takes: memory that grows without end shows
// here long before the machine runs short.
constexpr std::int64_t kMemoryBoundKb = 2'000'000;

std::int64_t ResidentKb(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
  return 0;
}

void MakePipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
void LinkToZero(const fs::path& path) { fs::create_symlink("/dev/zero", path); }

void UseScript(const fs::path& home, const std::string& name) {
  fs::create_directories(home / "skarnel-scripts");
  IniFile ini(home / "skarnel.ini");
  ini.writeString("script", "filename", name);
  ini.writeBool("script", "active", true);  // checked at start-up
  ini.save();
}

struct HostileCase {
  const char* name;
  std::function<void(const fs::path& home)> make;
  std::vector<std::string> said;  // on standard error
};

const HostileCase kCases[] = {
    {"named pipes as the country table, an outline file and the script",
     [](const fs::path& home) {
       fs::create_directories(home / "outlines");
       MakePipe(home / "countries.dat");
       MakePipe(home / "outlines" / "coast.out");
       UseScript(home, "pipe.gsc");
       MakePipe(home / "skarnel-scripts" / "pipe.gsc");
     },
     {"countries.dat was not read: it is a named pipe, not a regular file",
      "coast.out was not read: it is a named pipe, not a regular file",
      "pipe.gsc was not read: it is a named pipe, not a regular file"}},
    {"links to /dev/zero as an outline file and the script",
     [](const fs::path& home) {
       fs::create_directories(home / "outlines");
       LinkToZero(home / "outlines" / "zero.out");
       UseScript(home, "zero.gsc");
       LinkToZero(home / "skarnel-scripts" / "zero.gsc");
     },
     {"zero.out was not read: it is a character device, not a regular file",
      "zero.gsc was not read: it is a character device, not a regular file"}},
    {"named pipes as the fault log and the aircraft database",
     [](const fs::path& home) {
       fs::create_directories(home / "skarnel-logs");
       MakePipe(home / "skarnel-logs" / "skarnel-error.log");
       MakePipe(home / "basestation.sqb");
     },
     {"skarnel-error.log was not written: it is a named pipe, not a regular file"}},
    {"a named pipe as the aircraft database's journal",
     [](const fs::path& home) {
       TempAircraftDb(home / "basestation.sqb").addRow({{"modes", "3C6444"}});
       MakePipe(home / "basestation.sqb-journal");
     },
     {"basestation.sqb-journal was not opened: it is a named pipe, not a regular file"}},
    {"a named pipe as the write-ahead log of the aircraft database",
     [](const fs::path& home) {
       TempAircraftDb(home / "basestation.sqb", TempAircraftDb::Variant::writeAheadLog).addRow({{"modes", "3C6444"}});
       MakePipe(home / "basestation.sqb-wal");
     },
     {"basestation.sqb-wal was not opened: it is a named pipe, not a regular file"}},
    {"a short script including eight files of 1 MB",
     [](const fs::path& home) {
       UseScript(home, "short.gsc");
       std::ofstream(home / "skarnel-scripts" / "short.gsc") << "$1$\n$2$\n$3$\n$4$\n$5$\n$6$\n$7$\n$8$";
       std::string statements;
       while (statements.size() < (1u << 20)) statements += "ONNOPOS DOCHIME\r\n";
       statements.resize(1u << 20);
       for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8"})
         std::ofstream(home / "skarnel-scripts" / name) << statements;
     },
     {"1 was not read: it is larger than"}},
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class TorvaskHostileFiles : public ::testing::TestWithParam<HostileCase> {};

// Started as a user starts it, on a screen of its own.
TEST_P(TorvaskHostileFiles, StartsPollsDrawsAndSaysWhatItRefused) {
  const HostileCase& row = GetParam();
  VirtualDisplay display("1600x1200x24");
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  FakeDecoderServer feed;
  TorvaskHome home;
  StoreServerOne(home.settings(), feed);
  row.make(home.dir());

  QProcess program;
  ChildGuard guard{program};
  home.start(program, display.name());
  ASSERT_TRUE(program.waitForStarted(10000));
  wingrab::XDisplay screen(display.name().toStdString());
  ASSERT_TRUE(screen.connected());
  const std::string title = std::string(shell_text::kMainCaption) + " [1]";

  // Polls and draws: the server is asked twice and radar window 1 shows
  // aircraft. A start-up that hangs or grows without end never gets there.
  std::uint32_t window = 0;
  int aircraftPixels = 0;
  std::int64_t residentKb = 0;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 90000 && program.state() == QProcess::Running && residentKb < kMemoryBoundKb &&
         (feed.pageRequests() < 2 || aircraftPixels < 20)) {
    QThread::msleep(250);
    residentKb = ResidentKb(program.processId());
    if (window == 0) window = screen.findWindow(title);
    if (window == 0) continue;
    screen.raise(window);
    const auto counts = radar_pixels::AircraftPixelsPerQuadrant(screen.grab(window));
    aircraftPixels = std::accumulate(counts.begin(), counts.end(), 0);
  }
  EXPECT_LT(residentKb, kMemoryBoundKb);
  EXPECT_GE(feed.pageRequests(), 2u);
  EXPECT_GE(aircraftPixels, 20);

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::string said = program.readAllStandardError().toStdString();
  for (const std::string& refusal : row.said) EXPECT_NE(said.find(refusal), std::string::npos) << refusal << "\n" << said;
}

INSTANTIATE_TEST_SUITE_P(Files, TorvaskHostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Opens the pipe for writing once the time is up: a reader that waits for a
// writer then reads an empty file and goes on, and the test can fail.
class PipeRelease {
 public:
  explicit PipeRelease(fs::path pipe)
      : thread_([this, pipe = std::move(pipe)] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(20), [this] { return stopped_; })) return;
          const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          released_ = writer >= 0;
          if (writer >= 0) ::close(writer);
        }) {}
  ~PipeRelease() { stop(); }
  // True when a reader was waiting.
  bool stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stopped_ = false;
  bool released_ = false;
  std::thread thread_;
};

class TorvaskSettingsPipe : public TorvaskHomeTest {
 protected:
  TorvaskSettingsPipe() : TorvaskHomeTest("torvask-settings-pipe") {}
};

// The settings file itself a named pipe: the program is built in this
// process (with no time server to ask), so a wait for the pipe's writer is
// ended by the test.
TEST_F(TorvaskSettingsPipe, StartsWithDefaultsAndSavesItsSettingsInThePipesPlace) {
  const fs::path settings = dir / "skarnel.ini";
  fs::remove(settings);  // server 1 is pointed at the feed once the program is built
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  FakeDecoderServer feed;
  testing::internal::CaptureStderr();
  PipeRelease release(settings);
  auto program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
  const bool created = program->Create();
  EXPECT_FALSE(release.stop()) << "the start-up waited for a writer of skarnel.ini";
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(created);
  EXPECT_NE(said.find("skarnel.ini was not read: it is a named pipe, not a regular file"), std::string::npos)
      << said;

  PointServerOneAt(*program->app().configWindow(), feed);
  EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() >= 2; }));
  QuitProgram(*program, dialogs);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settings)));
  EXPECT_EQ(IniFile(settings).readString("firstrun", "firstrun"), "0");
}

class TorvaskWriterPipes : public TorvaskHomeTest {
 protected:
  TorvaskWriterPipes() : TorvaskHomeTest("torvask-writer-pipes") {}
};

// Named pipes without a reader where the program writes: the fault log, the
// no-position log the user starts, and the aircraft database (which the
// start-up passes over). The start-up, the log's start and a fault of every
// tick go on at once; the server is still polled, and each pipe written to
// is named on standard error.
TEST_F(TorvaskWriterPipes, PipesWhereItWritesAreRefusedAndTheFeedGoesOn) {
  const fs::path errorLog = dir / "skarnel-logs" / "skarnel-error.log";
  const fs::path noPositionLog = dir / "skarnel-bst" / "nopos" / "np-run.bst";
  const fs::path database = dir / "basestation.sqb";
  fs::create_directories(errorLog.parent_path());
  fs::create_directories(noPositionLog.parent_path());
  for (const fs::path& pipe : {errorLog, noPositionLog, database}) MakePipe(pipe);
  FakeDecoderServer feed;
  testing::internal::CaptureStderr();
  WaitBreaker breaker({errorLog, noPositionLog, database});
  auto program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
  const bool created = program->Create();
  if (created) {
    PointServerOneAt(*program->app().configWindow(), feed);
    QWidget* control = program->app().find(window_names::kControl);
    auto* save = control ? control->findChild<QCheckBox*>(log_control::cbsavenopos) : nullptr;
    auto* button = control ? control->findChild<SpeedButton*>(log_control::spbbstfile) : nullptr;
    if (save && button) {
      save->setChecked(true);
      dialogs.answerSave(dir / "skarnel-bst" / "run.bst");
      button->click();
      EXPECT_FALSE(button->pushedDown()) << "a log that cannot be made is not shown as running";
      // A control gone while the feed runs: every tick's list pass fails.
      save->setObjectName("gone");
      const std::size_t polls = feed.pageRequests();
      EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() >= polls + 2; }));
      save->setObjectName(log_control::cbsavenopos);
    } else {
      ADD_FAILURE() << "no log switch and button";
    }
  }
  const bool broke = breaker.broke();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(created);
  EXPECT_FALSE(broke) << "the program waited for a reader of a pipe";
  for (const char* refusal : {"skarnel-error.log was not written: it is a named pipe, not a regular file",
                              "np-run.bst was not written: it is a named pipe, not a regular file",
                              "feed tick, flight lists: no control fodb.cbsavenopos"})
    EXPECT_NE(said.find(refusal), std::string::npos) << refusal << "\n" << said;
  QuitProgram(*program, dialogs);
  program.reset();  // while the breaker still holds the pipes
}

}  // namespace
