// The pellwin program as a user meets it on a desktop: a child on this test
// program's own virtual screen with a window manager (SUITE_TEST_DESKTOP),
// as the program starts.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "wingrab/window_grab.h"
#include "../child_process.h"
#include "../start_stop_test_helpers.h"

namespace {

using namespace pellwin::start_stop_test;
namespace fs = std::filesystem;

TEST(PellwinOnADesktop, InstructionsScreenOpensAboveTheMainWindow) {
  const fs::path home = MakeTempFolder("pellwin_desktop");
  ASSERT_FALSE(home.empty());
  // The recording's name is in the main window's title once START has run.
  const fs::path recording = home / "desktop-test.bin";
  fs::copy_file(SampleFile(), recording);
  const std::uint32_t base = FreePortBase();
  ASSERT_NE(base, 0u);

  QProcess child;
  ChildGuard guard{child};
  StartPellwin(child, home.string(), recording.string(), {"-run", QString("-portbase=%1").arg(base)});
  ASSERT_TRUE(child.waitForStarted(10000));

  wingrab::XDisplay screen;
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
