// Real frames of the radar windows under Mesa, read back pixel by pixel:
// glyphs and texts where the raster position puts them, and map lists
// compiled while window 1 is hidden drawn by window 2.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/windows/gl_form.h"
#include "radar/frame/globe.h"
#include "radar/frame/hud.h"
#include "radar/frame/glyphs.h"
#include "../shown_window.h"
#include "traffic/shell/app_context.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Before the test main creates the QApplication.
const bool kPrepared = (PrepareSharedOpenGL(), true);

class RadarFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    SharedContextScope scope;
    if (!scope.ok()) GTEST_SKIP() << "no OpenGL here";
    flags_.quitting = true;
    flags_.settingsbusy = false;
    env_.flags = &flags_;
    env_.dialogs = &dialogs_;
  }

  // Shows the window until its panel has a context, then renders one frame.
  QImage render(TGLForm& form) {
    ShowAndWait(form);
    return form.pnradar->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  }

  static void Overlay(Canvas& c, int w, int h) {
    c.setViewport(0, 0, w, h);
    c.loadOrtho(0, w, 0, h, 0, 128);
    c.loadIdentity();
    c.clear({0, 0, 0});
  }

  static bool Lit(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, img.height() - 1 - y)) > 64;
  }

  AppFlags flags_;
  ScriptedDialogs dialogs_{[](const std::string& m) { ADD_FAILURE() << m; }};
  RadarWindowEnv env_;
};

TEST_F(RadarFrameTest, EveryGlyphLandsCentredOnItsRasterPosition) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  form.Tag = 1;
  std::vector<RasterPos> anchors;
  form.drawFrame = [&](Canvas& c, int w, int h) {
    Overlay(c, w, h);
    anchors.clear();
    c.setColor({1, 1, 0});
    for (int g = 0; g < kGlyphCount; ++g) {
      c.rasterPos(float(20 + 24 * g), 100, 0);
      anchors.push_back(c.currentRaster());
      c.drawGlyphCentred(g);
    }
  };
  const QImage img = render(form);
  ASSERT_EQ(anchors.size(), std::size_t(kGlyphCount));
  for (int g = 0; g < kGlyphCount; ++g) {
    SCOPED_TRACE(testing::Message() << "glyph " << g);
    ASSERT_TRUE(anchors[std::size_t(g)].valid);
    const int x0 = 20 + 24 * g - 4, y0 = 96;
    // Each row from the bottom, bit 7 leftmost; one pixel of frame stays dark.
    for (int r = -1; r <= 8; ++r)
      for (int col = -1; col <= 8; ++col) {
        const bool inside = r >= 0 && r < 8 && col >= 0 && col < 8;
        const bool bit = inside && (SymbolGlyphs()[std::size_t(g)][std::size_t(r)] & (0x80 >> col));
        ASSERT_EQ(Lit(img, x0 + col, y0 + r), bit) << "row " << r << " column " << col;
      }
  }
  EXPECT_EQ(img.pixel(20 - 4, img.height() - 1 - 96), qRgb(255, 255, 0));
}

TEST_F(RadarFrameTest, TextsAdvanceByTheFontStepAndLeaveInk) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  RasterPos after[3];
  form.drawFrame = [&](Canvas& c, int w, int h) {
    Overlay(c, w, h);
    c.setColor({1, 1, 1});
    const FontSize sizes[] = {FontSize::Size10, FontSize::Size12, FontSize::Size18};
    for (int i = 0; i < 3; ++i) {
      c.rasterPos(100, float(100 + 40 * i), 0);
      c.drawText("HH", sizes[i]);
      after[i] = c.currentRaster();
    }
  };
  const QImage img = render(form);
  const int steps[] = {6, 7, 12};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(after[i].x, 100.0f + 2 * float(steps[i]));
    int lit = 0;
    for (int x = 100; x < 100 + 2 * steps[i]; ++x)
      for (int y = 100 + 40 * i; y < 100 + 40 * i + 20; ++y) lit += Lit(img, x, y);
    EXPECT_GT(lit, 8) << "an H has two stems";
    EXPECT_FALSE(Lit(img, 99, 100 + 40 * i + 2)) << "nothing left of the start";
  }
}

// The head-up boxes hold their texts with a dark pixel to spare on every
// side: "Max" in its small box, the altitude filter's "UNL" between the top
// of its box and the line across it, "GND" below that line.
TEST_F(RadarFrameTest, HeadUpTextsFitTheirBoxes) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  int height = 0;
  form.drawFrame = [&](Canvas& c, int w, int h) {
    Overlay(c, w, h);
    height = h;
    radar_frame::HudInput hud;
    hud.height = h;
    hud.solid = false;
    hud.boxes = {0, 1, 0};
    hud.upperText = "UNL";
    hud.lowerText = "GND";
    radar_frame::DrawHud(c, hud);
  };
  const QImage img = render(form);
  // A box (x1, x2, t1, t2, t counted down from the top) has its frame on
  // the pixel columns x1 - 1 and x2 - 1 and the rows t1 and t2; the ring of
  // pixels just inside it must stay dark.
  auto inkNextToTheFrame = [&](int x1, int x2, int t1, int t2) {
    std::string where;
    for (int t = t1 + 1; t <= t2 - 1; ++t)
      for (int x = x1; x <= x2 - 2; ++x) {
        const bool ring = x == x1 || x == x2 - 2 || t == t1 + 1 || t == t2 - 1;
        if (ring && Lit(img, x, height - 1 - t))
          where += " (" + std::to_string(x) + "," + std::to_string(t) + ")";
      }
    return where;
  };
  const struct {
    const char* text;
    int x1, x2, t1, t2;
  } boxes[] = {{"Max", 2, 25, 32, 50}, {"UNL", 52, 102, 4, 17}, {"GND", 52, 102, 17, 30}};
  for (const auto& box : boxes) {
    EXPECT_EQ(inkNextToTheFrame(box.x1, box.x2, box.t1, box.t2), "") << box.text;
    // The frame itself is there, so the ring is where the test looks.
    EXPECT_TRUE(Lit(img, box.x1 - 1, height - 1 - (box.t1 + box.t2) / 2)) << box.text;
    EXPECT_TRUE(Lit(img, (box.x1 + box.x2) / 2, height - 1 - box.t1)) << box.text;
  }
}

TEST_F(RadarFrameTest, MapListsCompiledWhileHiddenDrawInWindowTwo) {
  const fs::path root = MakeTempFolder("radar_frame");
  ASSERT_FALSE(root.empty());
  fs::create_directories(root / "Waypoints");
  std::ofstream(root / "Waypoints" / "a.wpt") << "CENTR,,1,,0,0,\n";
  env_.programFolder = root;
  TGLForm form1("GLForm", "Skarnel Tavrix Edition [1]", env_);
  form1.Tag = 1;
  TGLForm form2("GLForm2", "Skarnel Tavrix Edition [2]", env_);
  form2.Tag = 2;
  form1.BuildGridList();
  form1.LoadMapFolders(true, {"Waypoints"});
  fs::remove_all(root);
  ASSERT_FALSE(form1.isVisible());
  ASSERT_NE(form1.mapLists().waypoints[1], 0u);
  EXPECT_EQ(form2.waypointnames().count, 1);

  RasterPos centre, glPoints[3], swPoints[3];
  const Vec3f probes[] = {GeoToGlobe(10, 10, 0), GeoToGlobe(-20, 5, 0.1f), GeoToGlobe(0, 170, 0)};
  form2.drawFrame = [&](Canvas& c, int w, int h) {
    RecordingCanvas soft;
    for (Canvas* k : {&c, static_cast<Canvas*>(&soft)}) {
      k->setViewport(0, 0, w, h);
      k->loadPerspective(60, double(w) / h, 1.0, 8000 - 2000);
      k->loadIdentity();
      k->translate(0, 0, -8000);
      k->rotate(0, 1, 0, 0);
      k->rotate(0, 0, 1, 0);
    }
    c.clear({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
      c.rasterPos(probes[i]);
      glPoints[i] = c.currentRaster();
      swPoints[i] = soft.project(probes[i]);
    }
    c.rasterPos(GeoToGlobe(0, 0, 0));
    centre = c.currentRaster();
    c.setColor({0, 1, 0});
    c.callList(form2.mapLists().waypoints[1]);
  };
  const QImage img = render(form2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glPoints[i].valid, swPoints[i].valid);
    if (glPoints[i].valid) {
      EXPECT_NEAR(glPoints[i].x, swPoints[i].x, 0.05);
      EXPECT_NEAR(glPoints[i].y, swPoints[i].y, 0.05);
    }
  }
  ASSERT_TRUE(centre.valid);
  // The waypoint's small ring, centred on the view centre.
  const int x0 = int(std::floor(centre.x)) - 4, y0 = int(std::floor(centre.y)) - 4;
  const auto& ring = SymbolGlyphs()[kGlyphSmallRing];
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(Lit(img, x0 + col, y0 + r), bool(ring[std::size_t(r)] & (0x80 >> col)))
          << "row " << r << " column " << col;
  EXPECT_EQ(img.pixel(x0 + 3, img.height() - 1 - (y0 + 2)), qRgb(0, 255, 0));
  // And its name, 6 px right of the point.
  int lit = 0;
  for (int x = x0 + 10; x < x0 + 10 + 30; ++x)
    for (int y = y0; y < y0 + 16; ++y) lit += Lit(img, x, y);
  EXPECT_GT(lit, 20);
}

TEST_F(RadarFrameTest, NoFrameWhileTheSettingsAreBusy) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  int frames = 0;
  form.drawFrame = [&](Canvas& c, int, int) {
    ++frames;
    c.clear({0, 0, 0});
  };
  render(form);
  const int shown = frames;
  flags_.quitting = false;
  flags_.settingsbusy = true;
  form.DrawScene();
  EXPECT_EQ(frames, shown);
  EXPECT_FALSE(form.Timer1->isActive()) << "the timer is left as it was";
  flags_.settingsbusy = false;
  form.DrawScene();
  EXPECT_EQ(frames, shown + 1);
  EXPECT_TRUE(form.Timer1->isActive());
  form.Timer1->stop();
}

TEST_F(RadarFrameTest, OpenGlStringsAreReadFromTheSharedContext) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env_);
  TOpenGL info;
  form.getOpenGL(info);
  EXPECT_FALSE(info.vendor.empty());
  EXPECT_FALSE(info.version.empty());
}

TEST_F(RadarFrameTest, CreationSetsTheWindowFields) {
  TGLForm form("GLForm2", "Skarnel Tavrix Edition [2]", env_);
  EXPECT_TRUE(form.CentreMarkOff);
  EXPECT_EQ(form.PickedFlight, -1);
  EXPECT_EQ(form.PickedFlight2, -1);
  EXPECT_EQ(form.FollowedFlight, -1);
  EXPECT_FLOAT_EQ(form.AisVectorDivisor, 6.0f);
  EXPECT_EQ(form.StackBoxName[3], "Stack4");
  EXPECT_FLOAT_EQ(form.MaxViewDist, 42372.5f);
  EXPECT_FALSE(form.Timer1->isActive()) << "not while quitting";
  EXPECT_EQ(form.Timer1->interval(), 50);
  form.ViewLat = 1, form.ViewLon = 2, form.ViewDist = 7000;
  form.SaveView();
  form.PickedFlight = 5;
  form.FollowedFlight = 6;
  form.RestoreView();
  EXPECT_EQ(form.PickedFlight, -1);
  EXPECT_EQ(form.FollowedFlight, -1);
  EXPECT_FLOAT_EQ(form.TargetDist, 7000);
}

}  // namespace
