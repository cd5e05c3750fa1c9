// A stack list window over a small aircraft table, with recording stand-ins
// of the radar window and the details window.
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "platform/text_helpers.h"
#include "tools/core/flight_info_actions.h"
#include "tools/core/radar_actions.h"
#include "tools/windows/stack_window.h"
#include "traffic/core/stack_list_model.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Puts a stack list window over a real traffic core and watches what it changes there and what it
// asks of the radar and the details window. Two recorders turn those requests into text such as
// "info 17" or "follow 1 17", so a test compares the calls together with their order. Lines reach
// the window through the core's list model, and each ends in "@" and an index into the flight
// table, which ties a row to its aircraft. Tests name aircraft by that index and look up the row
// when they need it, because sorting moves rows about.
struct RecordingDetails : FlightInfoActions {
  void ShowFlightInfo(int i) override { calls.push_back("info " + std::to_string(i)); }
  void LookupFlightType(int i) override { calls.push_back("type " + std::to_string(i)); }
  std::vector<std::string> calls;
};

// Only tag 1 counts as visible, and only while shown is set; clearing it plays a hidden radar
// window. The other calls are logged in one list, so their sequence can be checked.
struct RecordingRadarActions : RadarActions {
  bool visible(int tag) const override { return shown && tag == 1; }
  void uncheckCentreOnGps(int tag) override { calls.push_back("uncheck " + std::to_string(tag)); }
  void followFlight(int tag, int index) override {
    calls.push_back("follow " + std::to_string(tag) + " " + std::to_string(index));
  }
  void saveView(int tag) override { calls.push_back("save " + std::to_string(tag)); }
  void restoreView(int tag) override { calls.push_back("restore " + std::to_string(tag)); }
  void redraw(int tag) override { calls.push_back("redraw " + std::to_string(tag)); }
  bool shown = true;
  std::vector<std::string> calls;
};

// A stack line as the frames make it: sort key, label, mark, index, columns, "@" index.
std::string StackLine(const std::string& key, const std::string& label, int index) {
  // For index 17 the line carries "  17" after the mark and "@17" at its very end. The space after
  // \xB0 matters: a hex digit there would be read as part of the escape.
  return PadRight(key, 8) + PadRight(label, 12) + "*" + PadLeft(std::to_string(index), 4) +
         "F350     +20 D-AIBC  A320  1000 420 090\xB0      @" + std::to_string(index);
}

// Builds stack window 1 with three aircraft: 17 and 19 active, 18 inactive, and a route on 17
// alone. The window is created before the first fill, so its rows and title show that it follows
// the model.
class StackWindowTest : public ::testing::Test {
 protected:
  StackWindowTest() : dir(MakeTempFolder("stack-window")), core(clock, dir) {
    fs::create_directories(dir / "skarnel-routes");
    Aircraft(17, "ABC123", 1).route = "HAM-LHR";
    Aircraft(18, "SLEEPY", 0);
    Aircraft(19, "DEF456", 1);
    // The window is handed no pointer to this radar window or its button, yet closing it releases
    // the button, so both carry the names they can be found by.
    radarWindow.setObjectName(window_names::kRadar1);
    stackButton = new SpeedButton(&radarWindow);
    stackButton->setObjectName(radar_control::spbstacklist);
    stackButton->setGroupIndex(1);
    stackButton->setAllowAllUp(true);
    stackButton->setPushedDown(true);
    form = std::make_unique<TForm6>(window_names::kStack1, "Stack list", 1,
                                    StackWindowDeps{&flags, &core, &colours, &radar, info, &list()});
    Fill({StackLine("DEF456", "DEF456", 19), StackLine("ABC123", "ABC123", 17),
          StackLine("SLEEPY", "SLEEPY", 18)});
  }
  ~StackWindowTest() override {
    // The window holds pointers into the fixture, so it goes before the folder is removed and the
    // members are destroyed.
    form.reset();
    fs::remove_all(dir);
  }
  // Writes straight into the core's flight table and returns the record, so a caller can set more
  // fields, such as the route.
  Tflight& Aircraft(int index, const std::string& callsign, int active) {
    Tflight& f = core.table.flights[std::size_t(index)];
    f.callsign = f.label = callsign;
    f.active = active;
    return f;
  }
  StackListModel& list() { return core.stackList(1); }
  // A refill as the frame does it.
  void Fill(const std::vector<std::string>& stack) {
    // Everything between beginUpdate and endUpdate is one refill that replaces the old lines. The
    // view is restored after the last add, when the rows that selection and scrolling refer to are
    // back.
    list().beginUpdate();
    for (const std::string& line : stack) list().add(line);
    list().restoreView();
    list().setCaption(std::to_string(stack.size()) + " stack flights #1");
    list().endUpdate();
  }
  // Matching with the "@" keeps 7 from being taken for 17. The result is -1 when the aircraft is
  // not listed, and selecting by that gives an invalid index.
  int RowOf(int index) const {
    for (int row = 0; row < form->lbstack1->model()->rowCount(); ++row)
      if (form->lbstack1->model()->index(row, 0).data().toString().endsWith("@" + QString::number(index)))
        return row;
    return -1;
  }
  void Select(int index) {
    form->lbstack1->setCurrentIndex(form->lbstack1->model()->index(RowOf(index), 0));
  }
  // A key pressed while the list has the focus; true when the window took it.
  void PressInList(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form->lbstack1, &event);
  }
  // Focus takes effect only in an active window, so the window is shown and activated first;
  // processEvents then delivers the pending events.
  void FocusList() {
    form->show();
    QApplication::setActiveWindow(form.get());
    form->lbstack1->setFocus();
    QApplication::processEvents();
  }
  Tflight& At(int index) { return core.table.flights[std::size_t(index)]; }

  // The order of the members matters: core is built from clock and dir, details is a reference
  // into info, and form comes last because it uses the others.
  fs::path dir;
  FakeClock clock;
  TrafficCore core;
  ColourTables colours = DefaultColourTables();
  AppFlags flags;
  RecordingRadarActions radar;
  std::shared_ptr<RecordingDetails> info = std::make_shared<RecordingDetails>();
  std::vector<std::string>& details = info->calls;
  QWidget radarWindow;
  SpeedButton* stackButton;
  std::unique_ptr<TForm6> form;
};

TEST_F(StackWindowTest, ShowsEachRefillSortedWithItsCaption) {
  EXPECT_EQ(form->windowTitle().toStdString(), "3 stack flights #1");
  // The lines were added as 19, 17, 18; sorting by key puts ABC123 ahead of DEF456 and SLEEPY.
  EXPECT_EQ(RowOf(17), 0);
  EXPECT_EQ(RowOf(19), 1);
  EXPECT_EQ(RowOf(18), 2);
  Fill({StackLine("ABC123", "ABC123", 17)});
  EXPECT_EQ(form->windowTitle().toStdString(), "1 stack flights #1");
  EXPECT_EQ(form->lbstack1->model()->rowCount(), 1);
}

TEST_F(StackWindowTest, ClicksByTheKeysHeldAtTheClick) {
  struct Case {
    const char* what;
    int index;
    Qt::KeyboardModifiers modifiers;
    bool radarShown;
    std::vector<std::string> details, radarCalls;
    const char* hint;
  } cases[] = {
      {"Ctrl: details", 17, Qt::ControlModifier, true, {"info 17"}, {}, ""},
      {"Shift: type look-up", 17, Qt::ShiftModifier, true, {"type 17"}, {}, ""},
      {"Ctrl and Shift: type look-up", 17, Qt::ShiftModifier | Qt::ControlModifier, true, {"type 17"}, {}, ""},
      {"plain: route hint", 17, Qt::NoModifier, true, {}, {"redraw 1"}, "HAM-LHR"},
      {"plain, radar hidden", 17, Qt::NoModifier, false, {}, {}, ""},
      {"inactive aircraft", 18, Qt::ControlModifier, true, {}, {}, ""},
      {"inactive aircraft, plain", 18, Qt::NoModifier, true, {}, {}, ""},
  };
  for (const Case& c : cases) {
    details.clear();
    radar.calls.clear();
    radar.shown = c.radarShown;
    // An earlier row may have started the timer, and the check below must see only what this click
    // did.
    form->Timer1->stop();
    form->lbstack1Click(RowOf(c.index), c.modifiers);
    EXPECT_EQ(details, c.details) << c.what;
    EXPECT_EQ(radar.calls, c.radarCalls) << c.what;
    EXPECT_EQ(form->hint().toStdString(), c.hint) << c.what;
    EXPECT_EQ(form->Timer1->isActive(), std::string(c.hint) != "") << c.what;
    // Calls the handler directly instead of waiting out the 2300 ms.
    form->Timer1Timer();
    EXPECT_EQ(form->hint().toStdString(), "") << c.what << ": the timer puts the hint out";
  }
  EXPECT_EQ(form->Timer1->interval(), 2300);
}

TEST_F(StackWindowTest, MouseClickTakesItsOwnModifiers) {
  form->show();
  QApplication::processEvents();
  QWidget* list = form->lbstack1->viewport();
  // The row's rectangle is in viewport coordinates, so the events are sent to the viewport too.
  const QPoint at = form->lbstack1->visualRect(form->lbstack1->model()->index(RowOf(17), 0)).center();
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, list->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::ControlModifier);
    QApplication::sendEvent(list, &event);
  }
  // Press and release together make one request, not two.
  EXPECT_EQ(details, std::vector<std::string>{"info 17"});
  // A later plain click is a plain click, whatever key events came between.
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  // No key release follows, so a window that tracked Ctrl by key events would still think it held
  // at the next click.
  QApplication::sendEvent(form.get(), &ctrl);
  // The release alone is enough, as the window acts when the button comes up.
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list, &release);
  EXPECT_EQ(details.size(), 1u);
  EXPECT_EQ(form->hint().toStdString(), "HAM-LHR");
}

TEST_F(StackWindowTest, DoubleClickFollowsAndTRestoresTheView) {
  form->lbstack1DblClick(RowOf(17));
  // GPS centring is switched off before the radar starts to follow, and the redraw comes last,
  // once the view is saved.
  EXPECT_EQ(radar.calls, (std::vector<std::string>{"uncheck 1", "follow 1 17", "save 1", "redraw 1"}));
  radar.calls.clear();
  form->lbstack1DblClick(RowOf(18));
  EXPECT_TRUE(radar.calls.empty()) << "inactive aircraft";
  form->Button3->click();
  EXPECT_EQ(radar.calls, (std::vector<std::string>{"restore 1", "redraw 1"}));
  radar.calls.clear();
  // With the radar hidden, neither the double click nor the button may reach it.
  radar.shown = false;
  form->lbstack1DblClick(RowOf(17));
  form->Button3->click();
  EXPECT_TRUE(radar.calls.empty());
}

TEST_F(StackWindowTest, QThenYStoresAndRemovesTheUserRoute) {
  // The console hands its box `edroute` to the route book as it changes.
  core.routes.setHomeAirport("fra");
  FocusList();
  Select(17);
  const fs::path file = dir / "skarnel-routes" / "console.rte2";

  PressInList(Qt::Key_Q);
  EXPECT_TRUE(At(17).departure);
  EXPECT_FALSE(At(17).arrival || At(17).dismissed);
  // The home airport was given as "fra" and is written in capitals: a departure puts it before the
  // dash, an arrival after it. The earlier HAM-LHR is replaced.
  EXPECT_EQ(At(17).route, "FRA-");
  // A fresh IniFile reads from disk, so the route must already be saved when the key press
  // returns.
  EXPECT_EQ(IniFile(file).readString("routes", "ABC123"), "FRA-");

  PressInList(Qt::Key_A);
  EXPECT_TRUE(At(17).arrival);
  EXPECT_FALSE(At(17).departure);
  EXPECT_EQ(At(17).route, "-FRA");

  // Removal has to clear both the flight's own route and its key in the file.
  PressInList(Qt::Key_Y);
  EXPECT_EQ(At(17).route, "");
  EXPECT_FALSE(IniFile(file).hasKey("routes", "ABC123"));

  PressInList(Qt::Key_Escape);
  // Departure, arrival and dismissed exclude one another, so Escape also takes back the arrival
  // set above.
  EXPECT_TRUE(At(17).dismissed);
  EXPECT_FALSE(At(17).arrival || At(17).departure);
}

TEST_F(StackWindowTest, KeysOfAnActiveSelectionAreTheWindows) {
  FocusList();
  Select(17);
  // Aircraft 17 is in the top row with others below it, so the list itself would have moved down.
  PressInList(Qt::Key_Down);
  EXPECT_EQ(form->lbstack1->currentIndex().row(), RowOf(17)) << "the arrow key does not move";
  Select(18);  // inactive: the list gets the keys
  // Aircraft 18 is in row 2, the last, so the list's own handling goes up to row 1.
  PressInList(Qt::Key_Up);
  EXPECT_EQ(form->lbstack1->currentIndex().row(), RowOf(18) - 1);
  PressInList(Qt::Key_Q);
  EXPECT_FALSE(At(18).departure);
}

TEST_F(StackWindowTest, SelectionFollowsTheAircraftAcrossRefills) {
  Select(19);
  EXPECT_EQ(list().selectedFlight(), 19);
  // Sorted otherwise now: 19 comes first.
  Fill({StackLine("AAA", "DEF456", 19), StackLine("ZZZ", "ABC123", 17)});
  // The selection belongs to the aircraft, not the row: the new key AAA moves 19 from row 1 to row
  // 0, and the selection goes with it.
  EXPECT_EQ(RowOf(19), 0);
  ASSERT_EQ(form->lbstack1->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(form->lbstack1->selectionModel()->selectedRows().front().row(), 0);
  Fill({StackLine("ZZZ", "ABC123", 17)});
  EXPECT_TRUE(form->lbstack1->selectionModel()->selectedRows().isEmpty());
  // Once the aircraft is missing from a refill the selection is dropped, not passed to the row
  // that took its place.
  EXPECT_EQ(list().selectedFlight(), -1);
}

TEST_F(StackWindowTest, ScrollingIsTheListsTopRow) {
  std::vector<std::string> many;
  // Two hundred lines in a window 200 pixels high leave ample room to scroll down to row 50.
  for (int i = 100; i < 300; ++i) {
    Aircraft(i, "A" + std::to_string(i), 1);
    many.push_back(StackLine("A" + std::to_string(i), "A" + std::to_string(i), i));
  }
  form->resize(400, 200);
  form->show();
  Fill(many);
  form->lbstack1->verticalScrollBar()->setValue(50);
  // The scroll bar counts in rows, so its value can be compared with the model's top row directly.
  EXPECT_EQ(list().topRow(), 50);
  Fill(many);
  EXPECT_EQ(form->lbstack1->verticalScrollBar()->value(), 50) << "the refill keeps it";
}

TEST_F(StackWindowTest, ClosingReleasesTheRadarButtonUnlessLocked) {
  form->show();
  flags.unlocked = false;
  // While locked, the window refuses to close, and the radar button must stay down to match it.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(stackButton->pushedDown());
  flags.unlocked = true;
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(stackButton->pushedDown());
}

TEST_F(StackWindowTest, WidthIsCutBackTo400) {
  form->resize(500, 200);
  EXPECT_EQ(form->width(), TForm6::kMaxWidth);
}

}  // namespace
