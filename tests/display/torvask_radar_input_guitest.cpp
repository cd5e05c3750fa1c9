// The radar windows of the running program driven like a user with Qt key,
// mouse and wheel events, against a decoder server on 127.0.0.1: the keys
// change the window's fields and frames, the main window's keys reach
// window 1 but text typed into its configuration name does not, the pointer
// hovers, selects and follows aircraft at their cached points, the wheel,
// drags and double clicks move the view; every positioned aircraft carries
// range and bearing from the ring centre the settings give.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/frame/hud.h"
#include "radar/frame/label_pass.h"
#include "radar/frame/merge_caches.h"
#include "radar/frame/trigo.h"
#include "radar/windows/label_editor.h"
#include "support/active_window.h"
#include "drawn_traffic.h"
#include "test_program.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"
#include "ui/speed_button.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace fs = std::filesystem;

namespace {

// The comma expression runs PrepareSharedOpenGL during static initialisation, ahead of the
// fixtures; the true merely gives the constant a value.
const bool kPrepared = (PrepareSharedOpenGL(), true);

constexpr int kWidth = 800, kHeight = 600;

// Starts a whole program with both radar windows for each test. Helpers that send input act on
// window 1's picture panel and return once the event is handled, so a test can check fields
// directly afterwards.
class TorvaskRadarInputTest : public TorvaskHomeTest {
 protected:
  TorvaskRadarInputTest() : TorvaskHomeTest("torvask-input") {}
  void SetUp() override {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    // A fatal failure here skips the test body, yet TearDown still runs and quits whatever was
    // created.
    ASSERT_TRUE(program->Create());
    // This names the server as the source but does not wait for data; a test that needs aircraft
    // calls WaitForDrawnTraffic first.
    PointServerOneAt(*program->app().configWindow(), server);
    for (int tag : {1, 2}) LookAtTheTraffic(form(tag));
  }

  void TearDown() override {
    if (program) {
      // The program quits while the dialogs and the server still exist, since both outlive this
      // call.
      QuitProgram(*program, dialogs);
      program.reset();
    }
  }

  TGLForm& form(int tag) { return *program->radar().window(tag); }
  const FlightTable& table() { return program->traffic().core().table; }

  // Over the scenario's centre, with rings, grid and map layers off.
  void LookAtTheTraffic(TGLForm& f) {
    const auto& options = server.scenario().options();
    // View and target are set together because the view timer copies targets into the view; a
    // target left at its old value would pull the view away again.
    f.ViewLat = f.TargetLat = float(options.centreLat);
    f.ViewLon = f.TargetLon = float(options.centreLon);
    // Gives 7072.5, the distance from which the wheel test counts its 180 a notch.
    f.ViewDist = f.TargetDist = 6372.5f + 700;
    f.resize(kWidth, kHeight);
    f.show();
    HideRingsGridAndMaps(f);
  }

  // An aircraft in view of window 1, away from the edges and from any other
  // aircraft, and its point in the picture; -1 when there is none.
  int LoneAircraft(QPoint& at) {
    const RadarCaches& c = program->radar().cachesOf(1);
    // Cached points count y from the bottom, Qt's mouse points from the top, so y is flipped with
    // the panel's own height: at height 600, a ScreenY of 200 becomes 400.
    const int height = form(1).pnradar->height();
    for (std::size_t i = 0; i < table().flights.size(); ++i) {
      // Without RasterValid the cached point says nothing about where the aircraft is now, so the
      // entry is skipped.
      if (!Positioned(table().flights[i]) || !c.RasterValid[i]) continue;
      const int x = c.ScreenX[i], y = height - c.ScreenY[i];
      // Leaves x from 150 to 650 and y from 150 to 450, both ends included.
      if (x < 150 || y < 150 || x > kWidth - 150 || y > kHeight - 150) continue;
      bool alone = true;
      // A neighbour spoils the place when it is within 14 pixels on both axes: 10 across and 14 up
      // is too close, 15 up is not. The loop stops at the first such neighbour.
      for (std::size_t j = 0; j < table().flights.size() && alone; ++j)
        alone = j == i || !c.RasterValid[j] || std::abs(c.ScreenX[j] - c.ScreenX[i]) > 14 ||
                std::abs(c.ScreenY[j] - c.ScreenY[i]) > 14;
      if (!alone) continue;
      at = {x, y};
      return int(i);
    }
    // The caller's point is left untouched in this case, so the index has to be checked before the
    // point is used.
    return -1;
  }

  // A frame of window 1 as the window would draw it now.
  CanvasRecord RecordFrame() {
    RecordingCanvas canvas;
    form(1).drawFrame(canvas, kWidth, kHeight);
    // Returned by value, so the record outlives the local canvas and can be compared with later
    // frames.
    return canvas.frame();
  }

  // The click goes straight to the panel, so it works whichever widget has the focus.
  void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form(1).pnradar, Qt::Key(qtKey), modifiers);
  }

  void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    QWidget* panel = form(1).pnradar;
    // Built by hand so that it can carry held buttons, which a drag needs; the button argument
    // stays NoButton because a move presses nothing itself.
    QMouseEvent event(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(panel, &event);
  }

  void Click(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(form(1).pnradar, button, modifiers, at);
  }

  // The delta is in Qt's eighths of a degree, so 120 is one notch of a common wheel and a negative
  // value turns it back.
  void Wheel(QPoint at, int delta) {
    QWidget* panel = form(1).pnradar;
    QWheelEvent event(at, panel->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &event);
  }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskRadarInputTest, PositionedAircraftCarryRangeAndBearingFromTheRingCentre) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  // The ring centre of a fresh settings file: 53.53 N 10.16 E in both windows.
  const auto& centres = table().ringcentre;
  // The array holds latitude and longitude of window 1, then the same pair for window 2.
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
      // The first pair serves for both windows, since the checks above expect the two centres to
      // be equal.
      const DistanceCourse dc = GcDistanceCourseDeg(centres[0], centres[1], f.lat, f.lon);
      // Comparing the formatted texts puts both sides through the same rounding.
      EXPECT_EQ(caches.RangeText[i], RangeText(dc.distance)) << f.hex;
      EXPECT_EQ(caches.BearingText[i], BearingText(dc.course)) << f.hex;
      ++checked;
    }
  }
  // Without this the test would pass when no aircraft had a position.
  EXPECT_GT(checked, 0);
}

TEST_F(TorvaskRadarInputTest, KeysChangeTheWindowsFieldsAsTheTableSays) {
  TGLForm& f = form(1);
  f.ViewDist = f.TargetDist = 7000;
  key(Qt::Key_PageUp);
  EXPECT_FLOAT_EQ(f.ViewDist, 7200);
  // Close to the globe a press takes off 1, and the third press shows the lower stop: 6374, 6373,
  // 6373.
  f.ViewDist = 6375;
  std::vector<float> distances;
  for (int i = 0; i < 3; ++i) {
    key(Qt::Key_PageDown);
    distances.push_back(f.ViewDist);
  }
  EXPECT_EQ(distances, (std::vector<float>{6374, 6373, 6373}));
  f.ViewDist = 6600;
  // A step east from 179.8 has to come out as -180, not as 180 or more.
  f.ViewLon = 179.8f;
  key(Qt::Key_Right);
  EXPECT_FLOAT_EQ(f.ViewLon, -180);
  // The braces make a list of one element, the starting mode, and not a list of that length.
  std::vector<int> modes{f.SeparationMode};
  for (int i = 0; i < 4; ++i) {
    key(Qt::Key_S);
    modes.push_back(f.SeparationMode);
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 3, 5, 10, 0}));
  // The filter combos the settings made.
  auto* upper = f.findChild<QComboBox*>("cbupper");
  auto* lower = f.findChild<QComboBox*>("cblower");
  ASSERT_TRUE(upper && lower);
  ASSERT_EQ(upper->currentIndex(), 0);
  ASSERT_EQ(lower->currentIndex(), 47);
  // 6 and 9 together move the two indexes one step inwards, 0 to 1 and 47 to 46; 7 and 8 take that
  // back.
  key(Qt::Key_6);
  key(Qt::Key_9);
  EXPECT_EQ(upper->currentIndex(), 1);
  EXPECT_EQ(lower->currentIndex(), 46);
  key(Qt::Key_7);
  key(Qt::Key_8);
  EXPECT_EQ(upper->currentIndex(), 0);
  EXPECT_EQ(lower->currentIndex(), 47);
}

TEST_F(TorvaskRadarInputTest, LabelsAndHeadUpDisplayKeysReachTheFrame) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  // The speed vectors start at the aircraft; the head-up display has its
  // window size fields.
  auto vectorsDrawn = [this](const CanvasRecord& record) {
    // Counts vertices of any primitive that lie within 0.001 of an aircraft's place on the globe.
    // One aircraft may count several times; the tests below only tell zero from more.
    int drawn = 0;
    for (const Tflight& f : table().flights) {
      // An aircraft without track or ground speed is left out of the count.
      if (!Positioned(f) || f.track.empty() || f.gspeed.empty()) continue;
      const Vec3f p = GeoToGlobe(f.lat, f.lon, kAircraftHeightKm);
      for (const RecordedPrimitive& prim : record.primitives)
        for (const Vec3f& v : prim.vertices)
          if (std::abs(v.x - p.x) < 1e-3f && std::abs(v.y - p.y) < 1e-3f &&
              std::abs(v.z - p.z) < 1e-3f)
            ++drawn;
    }
    return drawn;
  };
  // The symbols sit on the aircraft's cached points.
  auto symbolsDrawn = [this](const CanvasRecord& record) {
    const RadarCaches& c = program->radar().cachesOf(1);
    int drawn = 0;
    for (std::size_t i = 0; i < table().flights.size(); ++i) {
      if (!Positioned(table().flights[i]) || !c.RasterValid[i]) continue;
      drawn += int(std::count_if(record.glyphs.begin(), record.glyphs.end(),
                                 [&](const RecordedGlyph& g) {
                                   // Exact comparison works because the anchor is expected to be
                                   // the cached whole-pixel point. Canvas y runs from the bottom
                                   // like ScreenY, so nothing is flipped here.
                                   return g.anchor.x == float(c.ScreenX[i]) &&
                                          g.anchor.y == float(c.ScreenY[i]);
                                 }));
    }
    return drawn;
  };
  auto hudShown = [](const CanvasRecord& record) {
    // The text "Max" stands for the whole head-up display in this check.
    return std::any_of(record.texts.begin(), record.texts.end(),
                       [](const RecordedText& t) { return t.text == "Max"; });
  };
  CanvasRecord before = RecordFrame();
  // These counts must start above zero, or the zeros after key D would prove nothing.
  EXPECT_GT(vectorsDrawn(before), 0);
  EXPECT_GT(symbolsDrawn(before), 0);
  EXPECT_TRUE(hudShown(before));
  key(Qt::Key_D);
  const CanvasRecord labelsOff = RecordFrame();
  EXPECT_EQ(vectorsDrawn(labelsOff), 0);
  EXPECT_EQ(symbolsDrawn(labelsOff), 0);
  key(Qt::Key_Z);
  EXPECT_FALSE(hudShown(RecordFrame()));
  // Both keys are toggles, so a second press of each has to bring everything back.
  key(Qt::Key_D);
  key(Qt::Key_Z);
  const CanvasRecord after = RecordFrame();
  EXPECT_GT(vectorsDrawn(after), 0);
  EXPECT_GT(symbolsDrawn(after), 0);
  EXPECT_TRUE(hudShown(after));
}

TEST_F(TorvaskRadarInputTest, MainWindowKeysReachWindowOneButNotTheConfigurationName) {
  TForm1& main = *program->app().form1();
  main.show();
  // Keyboard focus exists only in the active window, so the setFocus below depends on this.
  ASSERT_TRUE(MakeActiveWindow(&main));
  main.spbradar2->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), main.spbradar2);
  const bool shown2 = main.spbradar2->pushedDown();
  // Space normally presses a focused Qt button, which makes it the key that shows whether the map
  // gets it first.
  QTest::keyClick(main.spbradar2, Qt::Key_Space);
  EXPECT_EQ(main.spbradar2->pushedDown(), shown2) << "the key went to the map, not the button";
  QTest::keyClick(main.spbradar2, Qt::Key_D);
  EXPECT_TRUE(form(1).LabelsOff);
  EXPECT_FALSE(form(2).LabelsOff);

  main.cbconfig->setFocus();
  main.cbconfig->setEditText("");
  // Typed at whichever widget holds the focus after setFocus. Labels are already off, so a D that
  // escaped would turn them on again, and an escaped z would set HudOff; the checks below would
  // see either.
  QTest::keyClicks(QApplication::focusWidget(), "Dz");
  EXPECT_EQ(main.cbconfig->currentText(), "Dz");
  EXPECT_TRUE(form(1).LabelsOff) << "typed text stays in the field";
  EXPECT_FALSE(form(1).HudOff);
}

TEST_F(TorvaskRadarInputTest, ConfigurationWindowKeysReachWindowOneButNotItsTextFields) {
  TForm11& config = *program->app().configWindow();
  config.show();
  ASSERT_TRUE(MakeActiveWindow(&config));
  config.cbqnh->setFocus();
  const bool qnh = config.cbqnh->isChecked();
  QTest::keyClick(config.cbqnh, Qt::Key_D);
  EXPECT_TRUE(form(1).LabelsOff) << "a key the box leaves reaches the map";
  // The key must reach the map without also toggling the check box.
  EXPECT_EQ(config.cbqnh->isChecked(), qnh);

  config.edicao->setFocus();
  config.edicao->clear();
  QTest::keyClicks(config.edicao, "Z");
  EXPECT_EQ(config.edicao->text(), "Z");
  EXPECT_FALSE(form(1).HudOff) << "typed text stays in the field";
}

// The window's own later passes, keeping the aircraft the last frame's
// flight strip was drawn for.
class StripRecorder : public AircraftOverlayPasses {
 public:
  // Notes the two picks from the frame's fields, then calls the base pass so the strip is still
  // drawn.
  void flightStripAndReadout(FrameContext& c) override {
    hovered = c.fields.PickedFlight2;
    selected = c.fields.PickedFlight;
    AircraftOverlayPasses::flightStripAndReadout(c);
  }
  // -2 is no aircraft index, so a value left at -2 shows that no frame has run the pass.
  int hovered = -2, selected = -2;
};

TEST_F(TorvaskRadarInputTest, PointerHoversSelectsAndFollowsAircraftAtTheirCachedPoints) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  TGLForm& f = form(1);
  QPoint at;
  const int i = LoneAircraft(at);
  ASSERT_GE(i, 0) << "no aircraft alone in view";
  // Set after the last assertion, so the window never keeps a pass that is gone.
  StripRecorder strip;
  program->radar().setPasses(1, &strip);
  // Sending the move is enough to draw a frame, so strip.hovered can be checked without running
  // the event loop.
  Move(at);
  EXPECT_EQ(f.PickedFlight2, i);
  EXPECT_EQ(strip.hovered, i) << "the hover drew a frame for its strip";

  Click(at, Qt::LeftButton);
  EXPECT_EQ(f.PickedFlight, i);
  EXPECT_TRUE(table().flights[std::size_t(i)].pickmark);
  EXPECT_EQ(strip.selected, i);
  // The direction finder shows the selected aircraft's bearing and range.
  const RadarCaches& c = program->radar().cachesOf(1);
  const std::string qdr = DirectionFinderText(c.BearingText[std::size_t(i)], c.RangeText[std::size_t(i)]);
  const CanvasRecord record = RecordFrame();
  EXPECT_TRUE(std::any_of(record.texts.begin(), record.texts.end(),
                          [&](const RecordedText& t) { return t.text == qdr; }))
      << qdr;
  // \xB0 is the degree sign as one Latin-1 byte; the slash ends the escape because it is no hex
  // digit.
  const std::string polar = c.BearingText[std::size_t(i)] + "\xB0/" + c.RangeText[std::size_t(i)];
  EXPECT_TRUE(std::any_of(record.texts.begin(), record.texts.end(),
                          [&](const RecordedText& t) { return t.text == polar; }))
      << "the flight strip shows " << polar;

  // With Control the right button follows the aircraft; without it, it moves the label.
  Click(at, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(f.FollowedFlight, i);
  // Locals of the test body are destroyed before TearDown runs, so the window must drop the
  // pointer here.
  program->radar().setPasses(1, nullptr);
}

// The first text of the frame that starts at a window point.
std::string TextAt(const CanvasRecord& record, int x, int y) {
  // Empty texts are passed over, so an empty result means that nothing readable starts at the
  // point.
  for (const RecordedText& t : record.texts)
    if (t.window.x == float(x) && t.window.y == float(y) && !t.text.empty()) return t.text;
  return {};
}

TEST_F(TorvaskRadarInputTest, RightClickOnAnAircraftMovesItsDrawnLabel) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  QPoint at;
  const int i = LoneAircraft(at);
  ASSERT_GE(i, 0) << "no aircraft alone in view";
  const auto k = std::size_t(i);
  RadarCaches& c = program->radar().cachesOf(1);
  // A fixed start makes the click's step predictable; marking it as placed by the user keeps the
  // merge from choosing another position.
  c.LabelPos[k] = 0;
  c.LabelPosSource[k] = kLabelPlacedByUser;
  // The simulated click sends no move of its own, so the pointer is first brought over the
  // aircraft.
  Move(at);
  ASSERT_EQ(form(1).PickedFlight2, i);
  // Position 0 puts the first line 30 pixels right of the symbol, position
  // 1 fifteen right and fifteen below it.
  const CanvasRecord before = RecordFrame();
  const std::string first = TextAt(before, c.ScreenX[k] + 30, c.ScreenY[k]);
  ASSERT_FALSE(first.empty()) << "the label's first line beside the symbol";

  Click(at, Qt::RightButton);
  EXPECT_EQ(c.LabelPos[k], 1);
  EXPECT_EQ(c.LabelPosSource[k], kLabelPlacedByUser) << "the merge leaves it where it was put";
  const CanvasRecord after = RecordFrame();
  // Minus 15 is downwards because y counts from the bottom: for a symbol at (400, 300) the line
  // goes from (430, 300) to (415, 285).
  EXPECT_EQ(TextAt(after, c.ScreenX[k] + 15, c.ScreenY[k] - 15), first);
  EXPECT_EQ(TextAt(after, c.ScreenX[k] + 30, c.ScreenY[k]), "");
}

TEST_F(TorvaskRadarInputTest, ShiftIStepsTheLabelEditorsBoxesAndTheEditorsKeysReachTheMap) {
  auto* editor = qobject_cast<Tlabeleditor*>(program->app().find(window_names::kLabelEditor));
  ASSERT_TRUE(editor);
  // Both boxes start off, so the three presses run through the full cycle and end where they
  // began.
  editor->cbshowwinds->setChecked(false);
  editor->cbshowtemp->setChecked(false);
  auto boxes = [editor] {
    return std::pair{editor->cbshowwinds->isChecked(), editor->cbshowtemp->isChecked()};
  };
  std::vector<std::pair<bool, bool>> steps;
  for (int n = 0; n < 3; ++n) {
    key(Qt::Key_I, Qt::ShiftModifier);
    steps.push_back(boxes());
  }
  EXPECT_EQ(steps, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, false}}));

  editor->show();
  ASSERT_TRUE(MakeActiveWindow(editor));
  editor->cbshowtemp->setFocus();
  QTest::keyClick(editor->cbshowtemp, Qt::Key_D);
  EXPECT_TRUE(form(1).LabelsOff) << "a key the box leaves reaches the map";
  // The cycle stands at both off again, so one more step must tick the winds box, although the
  // temperature box has the focus.
  QTest::keyClick(editor->cbshowtemp, Qt::Key_I, Qt::ShiftModifier);
  EXPECT_EQ(boxes(), std::pair(true, false));
}

TEST_F(TorvaskRadarInputTest, WheelDragAndDoubleClickMoveTheView) {
  TGLForm& f = form(1);
  const QPoint centre(kWidth / 2, kHeight / 2);
  const float dist = f.ViewDist;  // 7072.5: 1.5 km a step
  // 120 times 1.5 is 180, so the distance goes from 7072.5 to 7252.5; the notch back must take off
  // the same amount.
  Wheel(centre, 120);
  EXPECT_FLOAT_EQ(f.ViewDist, dist + 180);
  Wheel(centre, -120);
  EXPECT_FLOAT_EQ(f.ViewDist, dist);
  // At some spots of the picture the wheel changes the field shown there. Here the separation mode
  // takes its first step, 0 to 3, as with key S.
  Wheel({20, 20}, 120);
  EXPECT_EQ(f.SeparationMode, 3);
  const int layer = f.OutlineLayer;
  Wheel({630, 10}, 120);
  EXPECT_NE(f.OutlineLayer, layer);
  Wheel({60, 10}, -120);
  EXPECT_EQ(f.findChild<QComboBox*>("cbupper")->currentIndex(), 1);

  const float lat = f.ViewLat, lon = f.ViewLon;
  Move(centre);
  QTest::mousePress(f.pnradar, Qt::LeftButton, Qt::NoModifier, centre);
  // Dragging left and down pulls the picture along, which brings the east and the north into view,
  // so both targets grow.
  Move(centre + QPoint(-60, 40), Qt::LeftButton);
  QTest::mouseRelease(f.pnradar, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-60, 40));
  EXPECT_GT(f.TargetLon, lon);
  EXPECT_GT(f.TargetLat, lat);
  // The view timer applies the targets at its next tick.
  QElapsedTimer waited;
  waited.start();
  // The timer fires only while events are processed; the 2000 ms limit ends the loop if the view
  // does not arrive.
  while (f.ViewLon != f.TargetLon && waited.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(f.ViewLon, f.TargetLon);
  EXPECT_EQ(f.ViewLat, f.TargetLat);

  const float before = f.ViewLon;
  const QPoint east = centre + QPoint(150, 0);
  Move(east);
  QTest::mouseDClick(f.pnradar, Qt::LeftButton, Qt::NoModifier, east);
  // No waiting here: the double click has to change the view itself at once, with the target equal
  // to it.
  EXPECT_GT(f.ViewLon, before) << "a double click east of the centre moves the view east";
  EXPECT_EQ(f.TargetLon, f.ViewLon);
}

TEST_F(TorvaskRadarInputTest, TheShowButtonsFollowTheRadarWindows) {
  TForm1& main = *program->app().form1();
  EXPECT_TRUE(main.spbradar1->pushedDown());
  EXPECT_TRUE(main.spbradar2->pushedDown());
  // Window 1's tool bar button for window 2 follows it too.
  auto* toolBarButton = new SpeedButton(&form(1));
  // The button was made by this test and gets the name under which the window's tool bar button is
  // known; the form, as its parent, deletes it.
  toolBarButton->setObjectName(radar_control::spbradar2);
  toolBarButton->setGroupIndex(2);
  toolBarButton->setAllowAllUp(true);
  // The button was created after the windows were shown, so window 2 is hidden and shown once more
  // to give it a state.
  form(2).hide();
  form(2).show();
  EXPECT_TRUE(toolBarButton->pushedDown());
  form(2).close();
  EXPECT_FALSE(form(2).isVisible());
  EXPECT_FALSE(main.spbradar2->pushedDown());
  EXPECT_FALSE(toolBarButton->pushedDown());
  // The answer is queued before the close, because closing the last visible radar window brings up
  // the message while close is running.
  dialogs.answerMessage(DialogButton::Ok);
  form(1).close();
  EXPECT_TRUE(form(1).isVisible()) << "one radar window must remain visible";
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(dialogs.calls().empty());
  EXPECT_EQ(dialogs.calls().back().message.text,
            "One radar window must remain visible at any time");
}

}  // namespace
