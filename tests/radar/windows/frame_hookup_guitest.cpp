// DrawScene on a real radar window under Mesa: the window's frames come
// from the frame source, and the first pass reads the aircraft's window
// points back from OpenGL's raster position.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "../frame_test_scene.h"
#include "fixtures/temp_folder.h"
#include "platform/fault_log.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/windows/frame_hookup.h"
#include "radar/windows/gl_form.h"
#include "../shown_window.h"
#include "traffic/shell/app_context.h"

namespace torvask::radar_frame {
namespace {

// Before the test main creates the QApplication.
const bool kPrepared = (PrepareSharedOpenGL(), true);

// Serves frames from a FrameScene held in memory. The caches are handed out by reference, so what
// the window writes while drawing can be read from the scene afterwards.
struct SceneSource : FrameSource {
  testing::FrameScene scene;
  int frames = 0;
  std::string failure;  // not empty: reading the controls fails with it
  RadarControls controls(const TGLForm&) override {
    // Thrown before fields() is reached, so a failed frame does not raise the frame count.
    if (!failure.empty()) throw std::logic_error(failure);
    return scene.controls;
  }
  RadarWindowFields fields(const TGLForm&) override {
    ++frames;
    return scene.fields;
  }
  FrameGlobals globals() override { return scene.globals; }
  const std::vector<Tflight>& flights() override { return scene.flights; }
  const std::vector<Ttrail>& trails() override { return scene.trails; }
  const ColourTables& colours() override { return scene.colours; }
  const FeedState& feed() override { return scene.feed; }
  const Clock& clock() override { return scene.clock; }
  RadarCaches& caches(const TGLForm&) override { return scene.caches; }
};

class FrameHookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SharedContextScope scope;
    // Skipping in SetUp also keeps the test body from running, so machines without OpenGL report a
    // skip and not a failure.
    if (!scope.ok()) GTEST_SKIP() << "no OpenGL here";
    flags_.quitting = true;
    flags_.settingsbusy = false;
    env_.flags = &flags_;
    env_.dialogs = &dialogs_;
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  AppFlags flags_;
  // A message that reaches this callback fails the running test.
  ScriptedDialogs dialogs_{[](const std::string& m) { ADD_FAILURE() << m; }};
  RadarWindowEnv env_;
  const std::filesystem::path folder_ = MakeTempFolder("frame-hookup");
  std::ostringstream faultText_;
  FakeClock clock_{UtcTimePoint(2026, 5, 1, 12, 0, 7)};
  // Declared last because it is built from the folder, the stream and the clock, and members are
  // constructed in the order of their declaration.
  FaultLog faults_{folder_ / "error.log", faultText_, clock_};
};

TEST_F(FrameHookupTest, WindowPointsComeBackFromOpenGL) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  form.Tag = 1;
  form.ViewLat = form.TargetLat = 53.6f;
  form.ViewLon = form.TargetLon = 10.0f;
  form.ViewDist = form.TargetDist = 7000.0f;
  SceneSource source;
  source.scene.aircraft(3, 53.6f, 10.0f);    // the view centre
  // The exact opposite point: the latitude changes its sign and 10 - 180 gives -170. It is hidden
  // behind the globe, so its raster position must be invalid.
  source.scene.aircraft(4, -53.6f, -170.0f);  // far side of the globe
  source.scene.aircraft(5, 54.6f, 10.0f);     // one degree north
  // Installed before the window is shown, so that the first paint already has its source.
  InstallDrawScene(form, source, faults_);
  ShowAndWait(form);
  ASSERT_TRUE(form.pnradar->isValid());
  form.DrawScene();
  ASSERT_GT(source.frames, 0);

  // Raster positions are in framebuffer pixels while the widget's size is in logical units, so the
  // device pixel ratio has to be multiplied in on scaled screens.
  const int w = int(form.pnradar->width() * form.pnradar->devicePixelRatio());
  const int h = int(form.pnradar->height() * form.pnradar->devicePixelRatio());
  const RadarCaches& c = source.scene.caches;
  EXPECT_TRUE(c.RasterValid[3]);
  EXPECT_NEAR(c.ScreenX[3], w / 2, 1);
  EXPECT_NEAR(c.ScreenY[3], h / 2, 1);
  EXPECT_FALSE(c.RasterValid[4]);
  EXPECT_TRUE(c.RasterValid[5]);
  EXPECT_NEAR(c.ScreenX[5], w / 2, 1);
  // Window y counts upwards in OpenGL, so a point further north has the larger value.
  EXPECT_GT(c.ScreenY[5], h / 2 + 10);  // north is up

  // The recording canvas's software projection gives the same points.
  testing::FrameScene recorded;
  recorded.fields.width = w;
  recorded.fields.height = h;
  // Copies just the camera part of the form, so both drawings use the same view and differ only in
  // who projects the points.
  recorded.camera = static_cast<const RadarCamera&>(form);
  recorded.aircraft(5, 54.6f, 10.0f);
  recorded.draw();
  EXPECT_NEAR(recorded.caches.ScreenX[5], c.ScreenX[5], 1);
  EXPECT_NEAR(recorded.caches.ScreenY[5], c.ScreenY[5], 1);
  form.hide();
}

// A frame that fails is written to the fault log with the window's tag,
// once for as long as it fails the same way; the window goes on drawing
// once the fault is gone.
TEST_F(FrameHookupTest, FailingFrameIsLoggedOnce) {
  TGLForm form("GLForm2", "Skarnel Tavrix Edition [2]", env_);
  form.Tag = 2;
  SceneSource source;
  InstallDrawScene(form, source, faults_);
  ShowAndWait(form);
  ASSERT_TRUE(form.pnradar->isValid());
  // Showing the window may already have drawn any number of frames, so later counts are compared
  // with this one.
  const int shown = source.frames;
  source.failure = "no control GLForm2.cbworld";
  // The same fault three times in a row must leave a single line in the log.
  for (int k = 0; k < 3; ++k) form.DrawScene();
  EXPECT_EQ(source.frames, shown);
  source.failure.clear();
  form.DrawScene();
  EXPECT_EQ(source.frames, shown + 1);
  const std::string line = "2026-05-01 12:00:07 radar window 2 frame: no control GLForm2.cbworld";
  EXPECT_EQ(faultText_.str(), line + "\n");
  std::ifstream file(folder_ / "error.log", std::ios::binary);
  // The stream gets a plain line feed but the file ends its lines with CR LF. Binary mode keeps
  // the reading side from translating them.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), line + "\r\n");
  form.hide();
}

TEST_F(FrameHookupTest, WindowFieldsComeFromTheForm) {
  TGLForm form("GLForm2", "Skarnel Tavrix Edition [2]", env_);
  form.Tag = 2;
  form.PickedFlight = 7;
  form.SeparationMode = 5;
  form.MetarText = "EDDF 1710Z 27010KT";
  RadarWindowFields extra;
  extra.RingLat = "50.0300";
  // The form fills in the values it owns, and those it does not hold, such as RingLat, pass
  // through from the extra fields.
  const RadarWindowFields f = WithFormFields(form, 320, 200, extra);
  EXPECT_EQ(f.tag, 2);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(f.PickedFlight, 7);
  EXPECT_EQ(f.SeparationMode, 5);
  EXPECT_EQ(f.MetarText, "EDDF 1710Z 27010KT");
  EXPECT_EQ(f.RingLat, "50.0300");
  EXPECT_TRUE(f.CentreMarkOff);
}

}  // namespace
}  // namespace torvask::radar_frame

namespace torvask::radar_frame {
namespace {

TEST_F(FrameHookupTest, StandingSourceKeepsEachWindowApart) {
  testing::FrameScene tables;
  StandingFrameSource source(tables.flights, tables.trails, tables.colours, tables.feed,
                             tables.clock);
  bool busy = false, quitting = true;
  // The source keeps the addresses, not the values: setting busy further down shows up in the next
  // globals() call. Both variables must therefore outlive their use by the source.
  source.setFlags(&busy, &quitting);
  // Entries are found by window number, so they can be filled before a form exists. A form is
  // matched to its entry later through its Tag.
  source.windowControls(2).upperIndex = 11;
  source.windowFields(2).WxMode = 3;
  TGLForm one("GLForm", "Skarnel Tavrix Edition [1]", env_);
  TGLForm two("GLForm2", "Skarnel Tavrix Edition [2]", env_);
  one.Tag = 1;
  two.Tag = 2;
  EXPECT_EQ(source.controls(one).upperIndex, 0);
  EXPECT_EQ(source.controls(two).upperIndex, 11);
  EXPECT_EQ(source.fields(two).WxMode, 3);
  // The two windows start with different outline layers, 300 and 240, without anything being set
  // here.
  EXPECT_EQ(source.fields(one).OutlineLayer, 300);
  EXPECT_EQ(source.fields(two).OutlineLayer, 240);
  EXPECT_NE(&source.caches(one), &source.caches(two));
  EXPECT_TRUE(source.globals().quitting);
  busy = true;
  EXPECT_TRUE(source.globals().settingsbusy);
}

}  // namespace
}  // namespace torvask::radar_frame
