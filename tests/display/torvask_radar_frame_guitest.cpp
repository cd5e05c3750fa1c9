// The radar windows of the running program: the feed tick fills the table
// from a decoder server on 127.0.0.1 and draws each visible window; the
// aircraft then show in both windows' pictures at the points the frame
// keeps in its caches, and a frame of the program draws every aircraft that
// has a position.
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "drawn_traffic.h"
#include "test_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/frame/globe.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

class TorvaskRadarFrameTest : public TorvaskHomeTest {
 protected:
  TorvaskRadarFrameTest() : TorvaskHomeTest("torvask-radar") {}
  void SetUp() override {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
    for (int tag : {1, 2}) LookAtTheTraffic(*program->radar().window(tag), server, 800, 600);
  }

  void TearDown() override {
    if (program) {
      QuitProgram(*program, dialogs);
      program.reset();
    }
  }

  const FlightTable& table() { return program->traffic().core().table; }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskRadarFrameTest, AircraftShowInBothWindowsAtTheirCachedPoints) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  const ColorTriple bg = program->colourTables().displaycolors[0];
  const QColor background = QColor::fromRgbF(bg.red, bg.green, bg.blue);
  for (int tag : {1, 2}) {
    SCOPED_TRACE("window " + std::to_string(tag));
    TGLForm& form = *program->radar().window(tag);
    const QImage image = form.pnradar->grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    const radar_frame::RadarCaches& caches = program->radar().cachesOf(tag);
    // The overlay boxes lie along the edges; aircraft inside this margin are
    // looked for.
    constexpr int kMargin = 120, kReach = 2;
    int looked = 0;
    for (std::size_t i = 0; i < table().flights.size(); ++i) {
      if (!Positioned(table().flights[i]) || !caches.RasterValid[i]) continue;
      const int x = caches.ScreenX[i], y = image.height() - 1 - caches.ScreenY[i];
      if (x < kMargin || y < kMargin || x >= image.width() - kMargin ||
          y >= image.height() - kMargin)
        continue;
      ++looked;
      bool found = false;
      for (int dy = -kReach; dy <= kReach && !found; ++dy)
        for (int dx = -kReach; dx <= kReach && !found; ++dx) {
          const QColor c = image.pixelColor(x + dx, y + dy);
          found = std::abs(c.red() - background.red()) > 8 ||
                  std::abs(c.green() - background.green()) > 8 ||
                  std::abs(c.blue() - background.blue()) > 8;
        }
      EXPECT_TRUE(found) << table().flights[i].hex << " at " << x << "," << y;
    }
    EXPECT_GT(looked, 0) << "no aircraft in the middle of the picture";
  }
}

// A frame of the running program goes through every positioned aircraft,
// drawing at its point on the globe (its speed vector starts there).
TEST_F(TorvaskRadarFrameTest, FrameDrawsEveryPositionedAircraft) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  TGLForm& form = *program->radar().window(1);
  RecordingCanvas canvas;
  form.drawFrame(canvas, 800, 600);
  const CanvasRecord& record = canvas.frame();
  const auto near = [](const Vec3f& a, const Vec3f& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.z - b.z) < 1e-3f;
  };
  int checked = 0;
  for (const Tflight& f : table().flights) {
    if (!Positioned(f) || f.track.empty() || f.gspeed.empty()) continue;
    ++checked;
    const Vec3f p = GeoToGlobe(f.lat, f.lon, kAircraftHeightKm);
    bool drawn = false;
    for (const RecordedPrimitive& prim : record.primitives)
      for (const Vec3f& v : prim.vertices) drawn = drawn || near(v, p);
    EXPECT_TRUE(drawn) << f.hex;
  }
  EXPECT_GT(checked, 0);
}

// A radar site's list in the control window: with "Draw online", the site's
// box and its outline category on, each four items are one segment.
TEST_F(TorvaskRadarFrameTest, ControlWindowSiteListDrawsItsSegments) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  QWidget* control = program->app().find(window_names::kControl);
  ASSERT_NE(control, nullptr);
  using namespace control_window_control;
  control->findChild<QCheckBox*>(cbssrdraw)->setChecked(true);
  control->findChild<QCheckBox*>(cbpr[0])->setChecked(true);
  auto* list = control->findChild<QListWidget*>(lbssr[0]);
  list->addItems({"53.5", "10.0", "53.7", "10.25", "54"});
  TGLForm& form = *program->radar().window(1);
  form.findChild<CheckListBox*>("cboutlines")->setChecked(27, true);
  RecordingCanvas canvas;
  form.drawFrame(canvas, 800, 600);
  const Vec3f from = GeoToGlobe(53.5f, 10.0f, kLineHeightKm);
  const Vec3f to = GeoToGlobe(53.7f, 10.25f, kLineHeightKm);
  const auto same = [](const Vec3f& a, const Vec3f& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
  };
  int segments = 0;
  for (const RecordedPrimitive& prim : canvas.frame().primitives)
    if (prim.vertices.size() == 2 && same(prim.vertices[0], from) && same(prim.vertices[1], to))
      ++segments;
  EXPECT_GT(segments, 0);

  list->clear();
  RecordingCanvas after;
  form.drawFrame(after, 800, 600);
  for (const RecordedPrimitive& prim : after.frame().primitives)
    EXPECT_FALSE(prim.vertices.size() == 2 && same(prim.vertices[0], from)) << "an emptied list";
}

// While the settings are busy a feed tick draws nothing and leaves the view
// timer as it was; the feed timer runs on.
TEST_F(TorvaskRadarFrameTest, BusySettingsLeaveThePictureAndTheTimers) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  TGLForm& form = *program->radar().window(1);
  form.Timer1->stop();
  program->context().flags.settingsbusy = true;
  std::fill(program->radar().cachesOf(1).passed.begin(), program->radar().cachesOf(1).passed.end(),
            0);
  program->app().form1()->Timer1Timer();
  program->context().flags.settingsbusy = false;
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_TRUE(program->app().form1()->Timer1->isActive());
  for (std::uint8_t passed : program->radar().cachesOf(1).passed) ASSERT_EQ(passed, 0);
  // Once they are loaded the next tick draws and starts the view timer again.
  program->app().form1()->Timer1Timer();
  EXPECT_TRUE(form.Timer1->isActive());
}

}  // namespace
