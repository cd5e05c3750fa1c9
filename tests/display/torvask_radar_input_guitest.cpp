// The radar windows of the running program driven like a user, against a
// decoder server on 127.0.0.1: range and bearing of every positioned
// aircraft from the ring centre the settings give.
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "radar/frame/merge_caches.h"
#include "radar/frame/trigo.h"
#include "test_program.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace fs = std::filesystem;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

constexpr int kWidth = 800, kHeight = 600;

bool Positioned(const Tflight& f) { return !f.dropped && !f.nopos && !f.hex.empty(); }

class TorvaskRadarInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("torvask-input");
    setenv("TORVASK_HOME", dir.c_str(), 1);
    registry = std::make_unique<RegistryStore>(dir / "registry");
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, *registry));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
    for (int tag : {1, 2}) LookAtTheTraffic(form(tag));
  }

  void TearDown() override {
    if (program) {
      dialogs.answerMessage(DialogButton::Yes);
      program->app().form1()->spbquitClick();
      program.reset();
    }
    unsetenv("TORVASK_HOME");
    fs::remove_all(dir);
  }

  TGLForm& form(int tag) { return *program->radar().window(tag); }
  const FlightTable& table() { return program->traffic().core().table; }

  // Over the scenario's centre, with rings, grid and map layers off.
  void LookAtTheTraffic(TGLForm& f) {
    const auto& options = server.scenario().options();
    f.ViewLat = f.TargetLat = float(options.centreLat);
    f.ViewLon = f.TargetLon = float(options.centreLon);
    f.ViewDist = f.TargetDist = 6372.5f + 700;
    f.resize(kWidth, kHeight);
    f.show();
    if (auto* colors = f.findChild<CheckListBox*>("cbcolors"))
      for (int line : {2, 3}) colors->setChecked(line, false);
    for (const char* list : {"cboutlines", "cbwaypoints"})
      if (auto* l = f.findChild<CheckListBox*>(list)) l->setChecked(0, false);
  }

  // Until the table holds the served aircraft and a tick has drawn them in
  // both windows.
  bool WaitForDrawnTraffic() {
    const std::string body = server.body();
    const auto served = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
      std::size_t drawn = 0, positioned = 0;
      for (std::size_t i = 0; i < table().flights.size(); ++i) {
        if (!Positioned(table().flights[i])) continue;
        ++positioned;
        if (program->radar().cachesOf(1).passed[i] && program->radar().cachesOf(2).passed[i])
          ++drawn;
      }
      if (positioned > 0 && positioned >= served / 2 && drawn == positioned) return true;
    }
    return false;
  }

  fs::path dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<RegistryStore> registry;
  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskRadarInputTest, PositionedAircraftCarryRangeAndBearingFromTheRingCentre) {
  ASSERT_TRUE(WaitForDrawnTraffic());
  // The ring centre of a fresh settings file: 53.53 N 10.16 E in both windows.
  const auto& centres = table().ringcentre;
  EXPECT_FLOAT_EQ(centres[0], 53.53f);
  EXPECT_FLOAT_EQ(centres[1], 10.16f);
  EXPECT_FLOAT_EQ(centres[2], 53.53f);
  EXPECT_FLOAT_EQ(centres[3], 10.16f);
  int checked = 0;
  for (int tag : {1, 2}) {
    const RadarCaches& caches = program->radar().cachesOf(tag);
    for (std::size_t i = 0; i < table().flights.size(); ++i) {
      const Tflight& f = table().flights[i];
      if (!Positioned(f)) continue;
      const DistanceCourse dc = GcDistanceCourseDeg(centres[0], centres[1], f.lat, f.lon);
      EXPECT_EQ(caches.RangeText[i], RangeText(dc.distance)) << f.hex;
      EXPECT_EQ(caches.BearingText[i], BearingText(dc.course)) << f.hex;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
