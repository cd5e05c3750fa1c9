// The radar window driven by Qt key, mouse and wheel events: the keyboard
// map reaches the view, the controls by name and the other window; text
// typed into the station edit stays there; hovering, clicks, drags, the
// wheel and double clicks act on the window's fields, its caches and the
// aircraft table; the window refuses to close while the other is hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "../shown_window.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/windows/gl_form.h"
#include "support/active_window.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/speed_button.h"

using namespace torvask;
using namespace torvask::radar_control;

namespace {

// Two radar windows share one set of flags, one flight table and scripted dialogs, each with a
// picture cache of its own. SetUp builds the windows, gives them their named controls and shows
// them; its callbacks lead a window back into the fixture for its sibling, its cache, routes,
// passwords and picture requests. The helpers put a symbol into a cache and send key, mouse or
// wheel events straight to window 1's panel, after which a test reads the changed state at once.
// kPrepared is there for its initializer, which prepares the shared OpenGL context during static
// initialization.
const bool kPrepared = (PrepareSharedOpenGL(), true);

// Indexes into the table of four; SetUp gives just these two rows a live state with a position.
constexpr int kFlight = 1, kOther = 2;

// Two radar windows over a table of four aircraft, with the controls the
// settings would make for them.
class RadarWindowInputTest : public testing::Test {
 protected:
  // Both windows are made before either is shown, so by the time events flow each can find the
  // other through radarWindow.
  void SetUp() override {
    // DrawScene draws no frame while this flag is set.
    flags.settingsbusy = false;
    flights[kFlight].dropped = flights[kOther].dropped = false;
    flights[kFlight].nopos = flights[kOther].nopos = false;
    flights[kFlight].callsign = "DLH4AB";
    for (int tag : {1, 2}) {
      RadarWindowEnv env;
      env.flags = &flags;
      env.dialogs = &dialogs;
      // Looked up at call time: while window 1 is being built both slots are still empty, so the
      // answer is null until the windows are stored. Tags other than 1 and 2 also give null.
      env.radarWindow = [this](int t) { return t == 1 || t == 2 ? forms[t - 1].get() : nullptr; };
      env.flights = &flights;
      env.caches = [this](int t) { return &caches[t == 2 ? 1 : 0]; };
      // For DLH4AB this makes 48 characters, more than the 32 that a flight's route keeps, so the
      // click test can see the cut.
      env.lookupRoute = [](const std::string& callsign, Tflight&) {
        return callsign + "-FRA-JFK-LONGER-THAN-THIRTY-TWO-CHARACTERS";
      };
      // Notes the window's tag and the kind of picture instead of writing one; J in window 1
      // leaves "1 jpeg".
      env.savePicture = [this](TGLForm& f, bool print) {
        saved.push_back(std::to_string(f.Tag) + (print ? " print" : " jpeg"));
      };
      // Reads the member at each call, so a test can change the answer after SetUp.
      env.askPassword = [this] { return passwordAnswer; };
      forms[tag - 1] = std::make_unique<TGLForm>(tag == 1 ? "GLForm" : "GLForm2", "Radar", env);
      TGLForm& f = *forms[tag - 1];
      f.Tag = tag;
      // The tests use fixed picture points up to x 630, so they depend on this size.
      f.resize(640, 480);
      MakeControls(f);
    }
    // Shown, so the picture has its size; window 1 in front.
    for (int tag : {2, 1}) ShowAndWait(form(tag));
  }

  // The controls are hidden children of the form, which owns them; the window and the tests reach
  // them by object name. Their starting states are chosen so that one key or click makes a visible
  // difference.
  static void MakeControls(TGLForm& f) {
    auto list = [&f](const char* name, int lines) {
      auto* l = new CheckListBox(&f);
      l->setObjectName(name);
      // Lines start ticked, so the B and G keys show their effect as a cleared tick.
      for (int i = 0; i < lines; ++i) l->appendItem("line " + std::to_string(i), true);
      l->hide();
    };
    list(cbcolors, 52);
    list(cboutlines, 20);
    list(cbwaypoints, 21);
    for (const char* name : {cbupper, cblower}) {
      auto* c = new ComboBox(&f);
      c->setObjectName(name);
      for (int i = 0; i < 48; ++i) c->appendItem(std::to_string(i));
      // Upper starts on the first line and lower on the last, the same state a double click on the
      // filter restores. The test compares pointers, not text, which works because name is copied
      // from these very constants.
      c->setCurrentIndex(name == cbupper ? 0 : 47);
      c->hide();
    }
    int group = 1;  // each a toggle of its own
    for (const char* name : {usercolorshowonly, spbdiamonds}) {
      auto* b = new SpeedButton(&f);
      b->setObjectName(name);
      b->setGroupIndex(group++);
      b->setAllowAllUp(true);
      // usercolorshowonly starts up, so the U key shows as a change to down.
      b->setPushedDown(name == spbdiamonds);
      b->hide();
    }
    for (const char* name : {pncp, Panel2, Panel3, Panel4}) {
      auto* p = new QFrame(&f);
      p->setObjectName(name);
      // A height of 30 makes the 3 expected after the Space key a real change.
      p->resize(0, 30);
      p->hide();
    }
    for (const char* name : {cbAutoLabel, cbctrgps}) {
      auto* b = new CheckBox(&f);
      b->setObjectName(name);
      b->setChecked(true);
      b->hide();
    }
  }

  TGLForm& form(int tag = 1) { return *forms[tag - 1]; }
  // Finds a control by name and type, or null if either does not match. A base class will do:
  // control<QComboBox> finds a ComboBox, and control<QWidget> finds any of the widgets.
  template <class C>
  C* control(const char* name, int tag = 1) {
    return form(tag).findChild<C*>(name);
  }

  // Goes straight to window 1's panel, whichever widget has the focus; a test about focus must
  // send its keys another way.
  void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form().pnradar, Qt::Key(qtKey), modifiers);
  }

  // The aircraft's symbol lies at picture point (x, y).
  void PlaceFlight(int index, int x, int y, int tag = 1) {
    // Needs a shown window, because the panel's height enters the result.
    radar_frame::RadarCaches& c = caches[tag - 1];
    c.RasterValid[std::size_t(index)] = 1;
    c.ScreenX[std::size_t(index)] = x;
    // The cache counts y from the bottom and the mouse from the top: in a panel 480 high, y 200 is
    // stored as 280.
    c.ScreenY[std::size_t(index)] = form(tag).pnradar->height() - y;
  }

  // Built by hand so that a test can name the held buttons and modifiers. A move has no button of
  // its own, hence NoButton beside held, and sendEvent returns only after the window has handled
  // it.
  void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* panel = form().pnradar;
    QMouseEvent event(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, held,
                      modifiers);
    QApplication::sendEvent(panel, &event);
  }

  // A whole click: press and release at one point. It sends no move, so a test that needs the
  // hover state calls Move first.
  void Press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(form().pnradar, button, modifiers, at);
    QTest::mouseRelease(form().pnradar, button, modifiers, at);
  }

  // delta is the vertical angle in Qt's unit, 120 for one notch of a common wheel; positive turns
  // away from the user.
  void Wheel(QPoint at, int delta) {
    QWidget* panel = form().pnradar;
    QWheelEvent event(at, panel->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel, &event);
  }

  AppFlags flags;
  ScriptedDialogs dialogs;
  std::vector<Tflight> flights = std::vector<Tflight>(4);
  // Sized like the flight table, since both are indexed by flight; window 1 uses element 0 and
  // window 2 element 1.
  radar_frame::RadarCaches caches[2] = {radar_frame::RadarCaches(4), radar_frame::RadarCaches(4)};
  // Declared after the flags, dialogs, flights and caches, so the windows are destroyed before the
  // objects their pointers lead to.
  std::unique_ptr<TGLForm> forms[2];
  std::vector<std::string> saved;
  bool passwordAnswer = false;
};

// PageUp at 7000 moves by 200, while PageDown near 6375 moves by 1, so the step depends on the
// distance.
TEST_F(RadarWindowInputTest, KeyEventsStepTheViewInDistanceBands) {
  TGLForm& f = form();
  f.ViewDist = f.TargetDist = 7000;
  key(Qt::Key_PageUp);
  EXPECT_FLOAT_EQ(f.ViewDist, 7200);
  EXPECT_FLOAT_EQ(f.PanScale, 7200);
  f.ViewDist = 6375;
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    key(Qt::Key_PageDown);
    seen.push_back(f.ViewDist);
  }
  // 6375 goes to 6374 and 6373; the third press changes nothing because 6373 is the lower limit.
  EXPECT_EQ(seen, (std::vector<float>{6374, 6373, 6373}));
  f.ViewDist = 6600;
  f.ViewLon = 179.8f;
  key(Qt::Key_Right);
  EXPECT_FLOAT_EQ(f.ViewLon, -180);
  // Timer1Timer moves the view to the targets, so a key that changed ViewLon alone would be undone
  // at the next tick.
  EXPECT_EQ(f.TargetLon, f.ViewLon);
  key(Qt::Key_Up);
  EXPECT_FLOAT_EQ(f.ViewLat, 0.5f);
}

TEST_F(RadarWindowInputTest, KeyEventsSwitchFieldsAndControls) {
  TGLForm& f = form();
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    key(Qt::Key_S);
    modes.push_back(f.SeparationMode);
  }
  // The cycle starts from 0, and the fourth press closes it.
  EXPECT_EQ(modes, (std::vector<int>{3, 5, 10, 0}));
  key(Qt::Key_D);
  EXPECT_TRUE(f.LabelsOff);
  key(Qt::Key_Z);
  EXPECT_TRUE(f.HudOff);
  key(Qt::Key_M);
  // The mark is off in a new window, so the first M turns it on.
  EXPECT_FALSE(f.CentreMarkOff);
  key(Qt::Key_B);
  EXPECT_FALSE(control<CheckListBox>(cbwaypoints)->checked(0));
  key(Qt::Key_G);
  EXPECT_FALSE(control<CheckListBox>(cbcolors)->checked(3));
  key(Qt::Key_U);
  EXPECT_TRUE(control<SpeedButton>(usercolorshowonly)->pushedDown());
  key(Qt::Key_Space);
  EXPECT_EQ(control<QWidget>(pncp)->height(), 3);
  // With Shift the same M key opens Panel3 instead of switching the centre mark.
  key(Qt::Key_M, Qt::ShiftModifier);
  EXPECT_FALSE(control<QWidget>(Panel3)->isHidden());
  key(Qt::Key_N, Qt::ShiftModifier);
  EXPECT_TRUE(control<QWidget>(Panel3)->isHidden());
  key(Qt::Key_J);
  key(Qt::Key_P);
  EXPECT_EQ(saved, (std::vector<std::string>{"1 jpeg", "1 print"}));
}

// 6 and 7 move the upper combo up and down a line, 9 and 8 the lower one down and up. From 0 and
// 47, two 6s give 2, a 7 gives 1, a 9 gives 46 and an 8 returns to 47.
TEST_F(RadarWindowInputTest, FilterDigitsMoveTheCombos) {
  auto* upper = control<QComboBox>(cbupper);
  auto* lower = control<QComboBox>(cblower);
  key(Qt::Key_6);
  key(Qt::Key_6);
  EXPECT_EQ(upper->currentIndex(), 2);
  key(Qt::Key_7);
  EXPECT_EQ(upper->currentIndex(), 1);
  key(Qt::Key_9);
  EXPECT_EQ(lower->currentIndex(), 46);
  key(Qt::Key_8);
  EXPECT_EQ(lower->currentIndex(), 47);
  // Key-pad digits do nothing.
  key(Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(upper->currentIndex(), 1);
}

TEST_F(RadarWindowInputTest, ShiftFFreezesBothWindowsFromEither) {
  // Sent to window 2 first and window 1 next, so each side is seen changing both boxes.
  QTest::keyClick(form(2).pnradar, Qt::Key_F, Qt::ShiftModifier);
  EXPECT_TRUE(form(1).cbfreeze->isChecked());
  EXPECT_TRUE(form(2).cbfreeze->isChecked());
  key(Qt::Key_F, Qt::ShiftModifier);
  EXPECT_FALSE(form(1).cbfreeze->isChecked());
  EXPECT_FALSE(form(2).cbfreeze->isChecked());
}

TEST_F(RadarWindowInputTest, DigitsShowTheOtherWindow) {
  form(2).hide();
  key(Qt::Key_2);
  EXPECT_TRUE(form(2).isVisible());
}

TEST_F(RadarWindowInputTest, OpenGLStringsInABox) {
  // Queued before the key, because the box opens and is answered inside the key event.
  dialogs.answerMessage(DialogButton::Ok);
  key(Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier);
  // ASSERT, not EXPECT: the next line indexes the first call, which must exist.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  const MessageBoxRequest& box = dialogs.calls()[0].message;
  EXPECT_EQ(box.caption, "OpenGL device descriptor");
  // rfind from position 0 can match only at the start, so this checks the prefix. The values
  // depend on the driver and are left open.
  EXPECT_EQ(box.text.rfind("OEM: ", 0), 0u);
  EXPECT_NE(box.text.find("\nVersion: "), std::string::npos);
  EXPECT_NE(box.text.find("\nRenderer: "), std::string::npos);
  EXPECT_EQ(box.text.back(), '\n');
}

TEST_F(RadarWindowInputTest, TheStationEditKeepsItsKeys) {
  TGLForm& f = form();
  // Qt gives keyboard focus only within an active window, and the edit must be shown before it can
  // take it.
  ASSERT_TRUE(MakeActiveWindow(&f));
  f.edicao->show();
  f.edicao->setFocus();
  QTest::keyClicks(f.edicao, "dz");
  EXPECT_EQ(f.edicao->text(), "dz");
  // D and Z are also map keys; both flags staying false proves that the edit did not pass them on.
  EXPECT_FALSE(f.LabelsOff);
  EXPECT_FALSE(f.HudOff);
  // A click on the picture gives the keys back to the map.
  Press({300, 300}, Qt::LeftButton);
  EXPECT_TRUE(f.pnradar->hasFocus());
  // Sent to whatever has the focus, not to the panel by name, so it works only if the click really
  // moved the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D);
  EXPECT_TRUE(f.LabelsOff);
}

TEST_F(RadarWindowInputTest, HoverPicksTheFirstFlightUntilThePointerLeavesAll) {
  TGLForm& f = form();
  PlaceFlight(kFlight, 300, 200);
  PlaceFlight(kOther, 320, 200);
  // 4 px off the symbol on both axes still counts as a hit.
  Move({304, 196}, Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(f.PickedFlight2, kFlight);
  EXPECT_TRUE(f.MouseShiftCtrl);
  // Exactly on kOther, yet kFlight stays picked; the pick is released only at a point away from
  // both symbols.
  Move({320, 200});
  EXPECT_EQ(f.PickedFlight2, kFlight) << "straight onto another flight";
  EXPECT_FALSE(f.MouseShiftCtrl);
  Move({400, 300});
  EXPECT_EQ(f.PickedFlight2, -1);
  EXPECT_EQ(f.pnradar->cursor().shape(), Qt::CrossCursor);
  Move({3, 300});
  EXPECT_EQ(f.pnradar->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(RadarWindowInputTest, ClicksSelectFollowPlaceLabelsAndFetchRoutes) {
  TGLForm& f = form();
  PlaceFlight(kFlight, 300, 200);
  Move({300, 200});
  Press({300, 200}, Qt::LeftButton);
  EXPECT_EQ(f.PickedFlight, kFlight);
  EXPECT_TRUE(flights[kFlight].pickmark);

  Press({300, 200}, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(f.FollowedFlight, kFlight);
  // Following a flight switches off the box that centres the view by GPS.
  EXPECT_FALSE(control<CheckBox>(cbctrgps)->isChecked());

  const int pos = caches[0].LabelPos[kFlight];
  Press({300, 200}, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
  // Eight label positions in a ring: after 7 comes 0.
  EXPECT_EQ(caches[0].LabelPos[kFlight], (pos + 1) % 8);
  EXPECT_EQ(caches[0].LabelPosSource[kFlight], radar_frame::kLabelPlacedByUser);

  Press({300, 200}, Qt::LeftButton, Qt::AltModifier);
  // The 48 characters are cut to "DLH4AB-FRA-JFK-LONGER-THAN-THIRT".
  EXPECT_EQ(flights[kFlight].route, std::string("DLH4AB-FRA-JFK-LONGER-THAN-THIRTY-TWO-CHARACTERS").substr(0, 32));

  Move({400, 300});
  Press({400, 300}, Qt::LeftButton);
  EXPECT_EQ(f.PickedFlight, kFlight) << "a followed flight stays selected";
  // On empty map the same button with Alt steps the default label position rather than one
  // flight's.
  Press({400, 300}, Qt::RightButton, Qt::AltModifier);
  EXPECT_EQ(f.DefaultLabelPos, 1);
  // A plain right click on empty map ends both following and selection.
  Press({400, 300}, Qt::RightButton);
  EXPECT_EQ(f.FollowedFlight, -1);
  EXPECT_EQ(f.PickedFlight, -1);
}

TEST_F(RadarWindowInputTest, HeadUpFieldClicks) {
  TGLForm& f = form();
  // On the upper field the right button raises the line and the left lowers it; y 11 and y 20 fall
  // on either side of the line that divides the filter box.
  Press({60, 11}, Qt::RightButton);
  EXPECT_EQ(control<QComboBox>(cbupper)->currentIndex(), 1);
  Press({60, 11}, Qt::LeftButton);
  EXPECT_EQ(control<QComboBox>(cbupper)->currentIndex(), 0);
  Press({60, 20}, Qt::LeftButton);
  EXPECT_EQ(control<QComboBox>(cblower)->currentIndex(), 46);
  Press({20, 20}, Qt::LeftButton);
  EXPECT_EQ(f.SeparationMode, 3);
  Press({20, 150}, Qt::RightButton);
  EXPECT_FALSE(control<CheckBox>(cbAutoLabel)->isChecked());
  Press({300, 300}, Qt::MiddleButton);
  EXPECT_TRUE(f.DragMode);
  Press({300, 300}, Qt::LeftButton);
  EXPECT_FALSE(f.DragMode);
}

TEST_F(RadarWindowInputTest, TheLockedDisplayAsksForThePassword) {
  TGLForm& f = form();
  flags.unlocked = false;
  // While locked, the separation field ignores the click.
  Press({20, 20}, Qt::LeftButton);
  EXPECT_EQ(f.SeparationMode, 0);
  // This point asks for the password; a refused one leaves the display locked.
  Press({20, 40}, Qt::LeftButton);
  EXPECT_FALSE(flags.unlocked);
  passwordAnswer = true;
  Press({20, 40}, Qt::LeftButton);
  EXPECT_TRUE(flags.unlocked);
}

TEST_F(RadarWindowInputTest, WheelZoomsOrStepsTheHeadUpFields) {
  TGLForm& f = form();
  f.ViewDist = f.TargetDist = 7500;
  Wheel({300, 300}, 120);
  // One notch of 120 at 1.5 per unit adds 180, giving 7680.
  EXPECT_FLOAT_EQ(f.ViewDist, 7500 + 120 * 1.5f);
  Wheel({300, 300}, -120);
  EXPECT_FLOAT_EQ(f.ViewDist, 7500);
  Wheel({20, 20}, 120);
  EXPECT_EQ(f.SeparationMode, 3);
  Wheel({20, 20}, -120);
  EXPECT_EQ(f.SeparationMode, 0);
  f.OutlineLayer = 300;
  // Half notches add up: the second 60 completes 120 and moves the layer by 80, from 300 to 380.
  Wheel({630, 10}, 60);  // half a notch: nothing yet
  EXPECT_EQ(f.OutlineLayer, 300);
  Wheel({630, 10}, 60);
  EXPECT_EQ(f.OutlineLayer, 380);
  Wheel({60, 10}, -120);
  EXPECT_EQ(control<QComboBox>(cbupper)->currentIndex(), 1);
  Wheel({60, 20}, 120);
  EXPECT_EQ(control<QComboBox>(cblower)->currentIndex(), 46);
  flags.unlocked = false;  // the separation field zooms while locked
  Wheel({20, 20}, 120);
  EXPECT_EQ(f.SeparationMode, 0);
  // The view stood at 7500 again, so this single notch gives 7680.
  EXPECT_FLOAT_EQ(f.ViewDist, 7680);
}

TEST_F(RadarWindowInputTest, DragsMoveTheTargetsAndTheTimerAppliesThem) {
  TGLForm& f = form();
  f.ViewLat = f.TargetLat = 50;
  f.ViewLon = f.TargetLon = 8;
  f.ViewDist = f.TargetDist = f.PanScale = 6450;
  // Gives the drag a known starting point before the button goes down.
  Move({300, 300});
  QTest::mousePress(f.pnradar, Qt::LeftButton, Qt::NoModifier, {300, 300});
  Move({250, 320}, Qt::LeftButton);
  QTest::mouseRelease(f.pnradar, Qt::LeftButton, Qt::NoModifier, {250, 320});
  EXPECT_EQ(f.ViewLon, 8) << "the view waits for the timer";
  // The map follows the hand: 50 px left brings the east into view and 20 px down the north, so
  // both targets grow.
  EXPECT_GT(f.TargetLon, 8);
  EXPECT_GT(f.TargetLat, 50);
  const float lat = f.TargetLat, lon = f.TargetLon;
  // Called by hand instead of waiting for the 50 ms timer.
  f.Timer1Timer();
  EXPECT_EQ(f.ViewLat, lat);
  EXPECT_EQ(f.ViewLon, lon);
}

TEST_F(RadarWindowInputTest, DoubleClicksRecentreOrOpenTheFilter) {
  TGLForm& f = form();
  f.ViewLat = f.TargetLat = 53.6f;
  f.ViewLon = f.TargetLon = 10;
  f.ViewDist = f.TargetDist = 6372.5f + 190;
  const int w = f.pnradar->width(), h = f.pnradar->height();
  // 100 px right of the centre at mid height, so the point lies to the east.
  Move({w / 2 + 100, h / 2});
  QTest::mouseDClick(f.pnradar, Qt::LeftButton, Qt::NoModifier, {w / 2 + 100, h / 2});
  EXPECT_GT(f.ViewLon, 10) << "east of the centre moves the view east";
  EXPECT_EQ(f.TargetLon, f.ViewLon);
  control<QComboBox>(cbupper)->setCurrentIndex(5);
  Move({60, 10});
  QTest::mouseDClick(f.pnradar, Qt::LeftButton, Qt::NoModifier, {60, 10});
  // The double click opens the filter to its full range, whatever the upper line was.
  EXPECT_EQ(control<QComboBox>(cbupper)->currentIndex(), 0);
  EXPECT_EQ(control<QComboBox>(cblower)->currentIndex(), 47);
}

TEST_F(RadarWindowInputTest, OneWindowStaysVisibleAndTheLockKeepsThemOpen) {
  dialogs.answerMessage(DialogButton::Ok);
  form(2).hide();
  form(1).close();
  EXPECT_TRUE(form(1).isVisible());
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].message.text, "One radar window must remain visible at any time");
  EXPECT_EQ(dialogs.calls()[0].message.caption, "Skarnel");
  form(2).show();
  form(2).close();
  EXPECT_FALSE(form(2).isVisible()) << "window 1 is visible";
  form(2).show();
  flags.unlocked = false;
  // Window 2 is visible here, so only the lock can be refusing the close.
  form(1).close();
  EXPECT_TRUE(form(1).isVisible());
  flags.unlocked = true;
  flags.quitting = true;
  form(2).hide();
  form(1).close();
  EXPECT_FALSE(form(1).isVisible()) << "the program ends";
  // Still the one box from the first refusal: the lock refuses without a message, and quitting
  // skips the question.
  EXPECT_EQ(dialogs.calls().size(), 1u);
}

}  // namespace
