// The pellwin program playing a named pipe that gives nothing, on its own
// virtual screen with a window manager (SUITE_TEST_DESKTOP): once started it
// sits idle, and STOP, the window's close box and SIGTERM each end it
// cleanly, whether a writer holds the pipe open or none ever comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <algorithm>
#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "wingrab/user_input.h"
#include "wingrab/window_grab.h"
#include "../child_process.h"
#include "../cpu_time.h"
#include "../start_stop_test_helpers.h"

namespace {

using namespace pellwin::start_stop_test;
namespace fs = std::filesystem;

enum class PipeWriter { Silent, None };
enum class Ending { Stop, CloseBox, Sigterm };

struct PipeCase {
  const char* name;
  PipeWriter writer;
  Ending ending;
};

void PrintTo(const PipeCase& row, std::ostream* out) { *out << row.name; }

// Where the window shows the STOP button: the one wide area in its green
// (drawn as a gradient, so a shade of it: red and blue alike and low, green
// well above them). The lime of the digits and the list's letters is no
// such shade or makes no wide run.
QRect StopButtonOf(const QImage& window) {
  const auto inShade = [](QRgb c) {
    return qRed(c) == qBlue(c) && qRed(c) >= 0x08 && qRed(c) <= 0x50 && qGreen(c) >= qRed(c) + 0x50;
  };
  constexpr int kWideRun = 40;
  QRect area;
  for (int y = 0; y < window.height(); ++y) {
    for (int x = 0; x < window.width();) {
      int end = x;
      while (end < window.width() && inShade(window.pixel(end, y))) ++end;
      if (end - x >= kWideRun) area |= QRect(x, y, end - x, 1);
      x = std::max(end, x + 1);
    }
  }
  return area;
}

void End(QProcess& child, Ending ending, std::uint32_t window) {
  wingrab::XDisplay screen;
  switch (ending) {
    case Ending::Stop: {
      QRect button;
      ASSERT_TRUE(WaitUntil([&] { return (button = StopButtonOf(screen.grab(window))).width() > 20; }, 20000))
          << "no STOP button on the window";
      wingrab::UserInput user;
      ASSERT_TRUE(user.connected()) << "needs the XTEST extension";
      user.moveTo(window, button.center().x(), button.center().y());
      user.click(1);
      return;
    }
    case Ending::CloseBox:
      screen.close(window);
      return;
    case Ending::Sigterm:
      child.terminate();
      return;
  }
}

class PellwinReplayPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PellwinReplayPipe, IdlesWhileThePipeGivesNothingAndEndsCleanly) {
  const PipeCase& row = GetParam();
  const fs::path home = MakeTempFolder("pellwin_replay_pipe");
  ASSERT_FALSE(home.empty());
  const fs::path pipe = home / "live.iq";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Held for reading and writing, the pipe has a writer that never writes.
  const int writer =
      row.writer == PipeWriter::Silent ? ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
  ASSERT_EQ(writer < 0, row.writer == PipeWriter::None);
  const std::uint32_t base = FreePortBase();
  ASSERT_NE(base, 0u);

  QProcess child;
  ChildGuard guard{child};
  StartPellwin(child, home.string(), pipe.string(), {"-run", "-nonag", QString("-portbase=%1").arg(base)});
  ASSERT_TRUE(child.waitForStarted(10000));

  // The recording's name is in the main window's title once START has run
  // and both readers are reading.
  wingrab::XDisplay screen;
  ASSERT_TRUE(screen.connected());
  const std::string tuner = " - R820T - I/Q replay live.iq";
  std::uint32_t window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = screen.findWindow("pellwin" + tuner + tuner)) != 0; }, 60000))
      << "START did not finish";

  // One spinning thread would use about what the test's busy thread got;
  // the window's own timers use a little with every second on the clock,
  // more of it while a busy machine stretches the busy thread's time.
  const double before = cpu_time::ProcessMs(child.processId());
  cpu_time::RunBusyReference();
  const double used = cpu_time::ProcessMs(child.processId()) - before;
  EXPECT_LT(used, cpu_time::kReferenceMs * 3 / 4)
      << "pellwin is busy while the pipe gives nothing: " << used << " ms against the busy thread's "
      << cpu_time::kReferenceMs;

  End(child, row.ending, window);
  EXPECT_TRUE(child.waitForFinished(20000)) << "pellwin did not end";
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_EQ(IniFile(home / "pellwin.ini").readInteger("sdr", "freqA", 0), 1'090'000'000)
      << "the settings were not saved at the end";

  if (writer >= 0) ::close(writer);
  fs::remove_all(home);
}

const PipeCase kCases[] = {
    {"SilentWriterStop", PipeWriter::Silent, Ending::Stop},
    {"SilentWriterCloseBox", PipeWriter::Silent, Ending::CloseBox},
    {"SilentWriterSigterm", PipeWriter::Silent, Ending::Sigterm},
    {"NoWriterStop", PipeWriter::None, Ending::Stop},
};

INSTANTIATE_TEST_SUITE_P(Pipes, PellwinReplayPipe, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
