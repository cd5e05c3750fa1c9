// The ATC console over a small aircraft table, with recording stand-ins of
// the radar windows and the details window: the home airport, the airport
// position, the list clicks, double clicks and keys.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "platform/text_helpers.h"
#include "tools/core/flight_info_actions.h"
#include "tools/core/radar_actions.h"
#include "tools/windows/console_window.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "ui/combo_box.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Keeps each call as one string, so a test can compare calls, arguments and order in one step. A
// console line is cut to its first 8 characters, the padded sort key.
struct RecordingDetails : FlightInfoActions {
  void ShowConsoleFlightInfo(const std::string& line) override { calls.push_back("info " + line.substr(0, 8)); }
  void LookupFlightType(int i) override { calls.push_back("type " + std::to_string(i)); }
  std::vector<std::string> calls;
};

struct RecordingRadarActions : RadarActions {
  // Tag 1 reads shown1 and every other tag reads shown2. By default only window 1 is shown.
  bool visible(int tag) const override { return tag == 1 ? shown1 : shown2; }
  void uncheckCentreOnGps(int tag) override { calls.push_back("uncheck " + std::to_string(tag)); }
  void followFlight(int tag, int index) override {
    calls.push_back("follow " + std::to_string(tag) + " " + std::to_string(index));
  }
  void saveView(int tag) override { calls.push_back("save " + std::to_string(tag)); }
  void restoreView(int tag) override { calls.push_back("restore " + std::to_string(tag)); }
  void redraw(int tag) override { calls.push_back("redraw " + std::to_string(tag)); }
  void centreOn(int tag, double lat, double lon) override {
    // The tag is stored as a double so that window, latitude and longitude fit one array and
    // compare in one loop.
    centred.push_back({double(tag), lat, lon});
  }
  bool shown1 = true, shown2 = false;
  std::vector<std::string> calls;
  std::vector<std::array<double, 3>> centred;
};

// A console line: sort key, label, active mark, index (characters 22-25),
// altitude, selected altitude, columns, speed and the route after "#".
std::string ConsoleLine(const std::string& key, const std::string& label, const std::string& index,
                        const std::string& route = "") {
  // The column widths matter because the window reads fields by position. Key 8, label 12 and the
  // mark fill columns 1 to 21, so the index takes 22 to 25: "17" becomes two blanks and "17",
  // while "2500" fills the field.
  return PadRight(key, 8) + PadRight(label, 12) + "*" + PadLeft(index, 4) + "F350 300" +
         PadRight("+20 D-AIBC  A320  1000", 41) + " 420" + (route.empty() ? "" : "#" + route);
}

// Builds a console over three aircraft, of which 18 is inactive. The member order counts: core is
// constructed from clock and dir, and form comes last because it holds pointers to the members
// above it.
class ConsoleWindowTest : public ::testing::Test {
 protected:
  ConsoleWindowTest() : dir(MakeTempFolder("console-window")), core(clock, dir) {
    fs::create_directories(dir / "skarnel-routes");
    Aircraft(17, "ABC123", 1);
    Aircraft(18, "SLEEPY", 0);
    Aircraft(19, "DEF456", 1);
    ConsoleWindowDeps deps;
    deps.traffic = &core;
    deps.colours = &colours;
    deps.radar = &radar;
    deps.flightInfo = info;
    deps.programFolder = dir;
    deps.blacklist = [this] { return &blacklist; };
    deps.closed = [this] { ++closed; };
    form = std::make_unique<Tfoconsole>(window_names::kConsole, "ATC console", std::move(deps));
    // Departures, each with a usable index. SLEEPY has no route part and points to the inactive
    // aircraft.
    form->setLines(form->lblocal, {ConsoleLine("DEF456", "DEF456", "19", "HAM-FRA"),
                                   ConsoleLine("ABC123", "ABC123", "17", "HAM-LHR"),
                                   ConsoleLine("SLEEPY", "SLEEPY", "18")});
    // The first two arrivals carry indexes that lead to no aircraft, "abc" and 2500. The third
    // shares aircraft 17 with the departures but has the reverse route, so a test can tell which
    // list was read.
    form->setLines(form->lbarrs, {ConsoleLine("XYZ", "BAD", "abc", "X"), ConsoleLine("XZZ", "FAR", "2500", "Y"),
                                  ConsoleLine("ABC123", "ABC123", "17", "LHR-HAM")});
  }
  ~ConsoleWindowTest() override {
    // The window goes first, so that it is gone before its program folder is removed.
    form.reset();
    fs::remove_all(dir);
  }
  // Fills a table slot directly, with label and callsign equal. The index is not checked, so it
  // must lie inside the table.
  Tflight& Aircraft(int index, const std::string& callsign, int active) {
    Tflight& f = core.table.flights[std::size_t(index)];
    f.callsign = f.label = callsign;
    f.active = active;
    return f;
  }
  Tflight& At(int index) { return core.table.flights[std::size_t(index)]; }
  // Selects the line with this sort key; false when the list has none.
  bool Select(QListView* list, const std::string& key) {
    // Rows are searched by the start of their text, so a test does not depend on the order in
    // which the list shows them.
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->model()->index(row, 0).data().toString().startsWith(QString::fromStdString(key))) {
        // Setting the current index selects the row but sends no click, which is why tests call
        // listClick or listDblClick themselves.
        list->setCurrentIndex(list->model()->index(row, 0));
        return true;
      }
    return false;
  }
  // The event goes straight to the list and is handled before this returns, so neither focus nor a
  // visible window is needed.
  void Press(QListView* list, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(list, &event);
  }

  fs::path dir;
  FakeClock clock;
  TrafficCore core;
  ColourTables colours = DefaultColourTables();
  RecordingRadarActions radar;
  // Shared with the window through its deps; the tests keep this pointer to read the recorded
  // calls.
  std::shared_ptr<RecordingDetails> info = std::make_shared<RecordingDetails>();
  QPlainTextEdit blacklist;
  int closed = 0;
  std::unique_ptr<Tfoconsole> form;
};

// Each change of the text reaches the button and the route book at once, in capitals: "fra" gives
// "FRA". Blanks are trimmed for the book, and a fourth letter is cut from the field itself.
TEST_F(ConsoleWindowTest, HomeAirportReachesButtonAndRouteBook) {
  EXPECT_EQ(form->Button4->text(), "HAM");
  form->edroute->setText("fra");
  EXPECT_EQ(form->Button4->text(), "FRA");
  EXPECT_EQ(core.routes.homeAirport(), "FRA");
  form->edroute->setText(" ab");
  EXPECT_EQ(core.routes.homeAirport(), "AB") << "trimmed";
  form->edroute->setText("LHRX");
  EXPECT_EQ(form->edroute->text(), "LHR");
}

// The position is put together from three boxes per axis: a half (0 for north or east, 1 for south
// or west), whole degrees and hundredths. Indexes 1, 33 and 86 give -(33 + 0.86) = -33.86. When
// both radar windows are shown, window 2 is centred.
TEST_F(ConsoleWindowTest, Button4CentresTheVisibleRadarWindow) {
  struct Case {
    const char* what;
    bool shown2;
    int lat0, lat1, lat2, long0, long1, long2;
    std::vector<std::array<double, 3>> centred;
  } cases[] = {
      {"south-west, window 2 hidden", false, 1, 33, 86, 1, 151, 20, {{1, -33.86, -151.20}}},
      {"north-east, window 2 shown", true, 0, 53, 64, 0, 10, 0, {{2, 53.64, 10.0}}},
      {"a stored index the list lacks", false, 0, 95, 64, 0, 10, 0, {}},
  };
  for (const Case& c : cases) {
    radar.centred.clear();
    radar.shown2 = c.shown2;
    // The item index is used as the number itself. In the last case 95 lies beyond the 90 latitude
    // entries, so the box has no valid choice and the click must centre nothing.
    form->cblat0->setItemIndex(c.lat0);
    form->cblat1->setItemIndex(c.lat1);
    form->cblat2->setItemIndex(c.lat2);
    form->cblong0->setItemIndex(c.long0);
    form->cblong1->setItemIndex(c.long1);
    form->cblong2->setItemIndex(c.long2);
    form->Button4->click();
    // The sizes must agree before the loop below indexes both vectors; the fatal check stops the
    // test otherwise.
    ASSERT_EQ(radar.centred.size(), c.centred.size()) << c.what;
    for (std::size_t k = 0; k < c.centred.size(); ++k)
      for (std::size_t v = 0; v < 3; ++v) EXPECT_NEAR(radar.centred[k][v], c.centred[k][v], 1e-9) << c.what;
  }
  EXPECT_EQ(form->cblat1->count(), 90);
  EXPECT_EQ(form->cblong1->itemText(179), "179");
}

// A click makes the console busy and starts a 2300 ms timer, even when the list is empty. The hint
// is the route after "#", and the timer handler ends both the hint and the busy time.
TEST_F(ConsoleWindowTest, ClickShowsTheHintAndKeepsTheListsBusy) {
  form->listClick(form->lbsq, Qt::NoModifier);
  EXPECT_TRUE(form->consoleBusy()) << "a click in an empty list";
  EXPECT_TRUE(form->hint().isEmpty());
  EXPECT_EQ(form->Timer1->interval(), 2300);
  EXPECT_TRUE(form->Timer1->isActive());
  form->clearLists();  // the list pass leaves busy lists alone; this is its call when not busy
  EXPECT_EQ(form->lblocal->model()->rowCount() + form->lbarrs->model()->rowCount(), 0);
  form->setLines(form->lblocal, {ConsoleLine("ABC123", "ABC123", "17", "HAM-LHR")});
  form->setLines(form->lbarrs, {ConsoleLine("ABC123", "ABC123", "17", "LHR-HAM")});

  ASSERT_TRUE(Select(form->lblocal, "ABC123"));
  form->listClick(form->lbsq, Qt::NoModifier);
  EXPECT_EQ(form->hint(), "HAM-LHR") << "the local list shows the departures' selected line";
  // The departures line is still selected with HAM-LHR, so LHR-HAM proves that a click in the
  // arrivals reads its own selection.
  ASSERT_TRUE(Select(form->lbarrs, "ABC123"));
  form->listClick(form->lbarrs, Qt::NoModifier);
  EXPECT_EQ(form->hint(), "LHR-HAM");
  // Called directly instead of waiting 2300 ms. The handler also has to stop the timer, so it
  // fires once per click.
  form->Timer1Timer();
  EXPECT_FALSE(form->consoleBusy());
  EXPECT_TRUE(form->hint().isEmpty());
  EXPECT_FALSE(form->Timer1->isActive());
}

// Shift passes on the index parsed from the line, and Ctrl passes the line itself, yet both need
// an index that leads into the table. The arrivals used here do have routes, so the empty hint
// shows that a modified click skips it.
TEST_F(ConsoleWindowTest, ClickWithShiftOrCtrlAsksTheDetailsWindow) {
  struct Case {
    const char* what;
    const char* key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> calls;
  } cases[] = {
      {"Shift: type look-up", "ABC123", Qt::ShiftModifier, {"type 17"}},
      {"Ctrl: details", "ABC123", Qt::ControlModifier, {"info ABC123  "}},
      {"index not a number", "XYZ", Qt::ControlModifier, {}},
      {"index beyond the table", "XZZ", Qt::ShiftModifier, {}},
  };
  for (const Case& c : cases) {
    // The recorder lives through all cases, so old calls are dropped before each one.
    info->calls.clear();
    ASSERT_TRUE(Select(form->lbarrs, c.key)) << c.what;
    form->listClick(form->lbarrs, c.modifiers);
    EXPECT_EQ(info->calls, c.calls) << c.what;
    EXPECT_TRUE(form->hint().isEmpty()) << c.what;
  }
}

// A double click acts on one visible radar window, window 2 before window 1. The calls must come
// in this order: uncheck GPS centring, follow, save the view, redraw. A dismissed or inactive
// aircraft causes no call at all.
TEST_F(ConsoleWindowTest, DoubleClickFollowsAnActiveAircraft) {
  struct Case {
    const char* what;
    const char* key;
    bool shown1, shown2, dismissed;
    std::vector<std::string> calls;
  } cases[] = {
      {"window 1", "ABC123", true, false, false, {"uncheck 1", "follow 1 17", "save 1", "redraw 1"}},
      {"window 2 first", "ABC123", true, true, false, {"uncheck 2", "follow 2 17", "save 2", "redraw 2"}},
      {"no window shown", "ABC123", false, false, false, {}},
      {"dismissed", "ABC123", true, false, true, {}},
      {"inactive", "SLEEPY", true, false, false, {}},
  };
  for (const Case& c : cases) {
    radar.calls.clear();
    radar.shown1 = c.shown1;
    radar.shown2 = c.shown2;
    // Set in every case, also to false, so that the dismissed case does not leak into the next
    // one.
    At(17).dismissed = c.dismissed;
    ASSERT_TRUE(Select(form->lblocal, c.key)) << c.what;
    form->listDblClick(form->lblocal);
    EXPECT_EQ(radar.calls, c.calls) << c.what;
  }
  // Window 1 is still shown from the last case, so the silence here comes from the unusable index
  // and not from a missing window.
  for (const char* key : {"XYZ", "XZZ"}) {
    radar.calls.clear();
    ASSERT_TRUE(Select(form->lbarrs, key));
    form->listDblClick(form->lbarrs);
    EXPECT_TRUE(radar.calls.empty()) << key;
  }
  radar.calls.clear();
  // Window 1 is the visible one at this point, so the button restores and redraws that view.
  form->Button3->click();
  EXPECT_EQ(radar.calls, (std::vector<std::string>{"restore 1", "redraw 1"}));
}

// Q marks a departure, A an arrival, and Escape dismisses. Each mark clears the other two, so at
// most one of the three flags is set after a key. Y removes the user route.
TEST_F(ConsoleWindowTest, KeysMarkTheSelectedAircraft) {
  // Y needs a user route to delete. "HAM" is stored as "HAM-", and the aircraft gets it at once.
  ASSERT_TRUE(core.routes.AddUserRoute("ABC123", "HAM", true, At(17)));
  ASSERT_EQ(At(17).route, "HAM-");
  // Both flags are set beforehand so that Q has something to clear.
  At(17).arrival = true;
  At(17).dismissed = true;
  ASSERT_TRUE(Select(form->lblocal, "ABC123"));
  // Only a click starts the busy time; without it the check that a mark ends it would pass for
  // nothing.
  form->listClick(form->lblocal, Qt::NoModifier);
  Press(form->lblocal, Qt::Key_Q);
  EXPECT_TRUE(At(17).departure);
  EXPECT_FALSE(At(17).arrival);
  EXPECT_FALSE(At(17).dismissed);
  EXPECT_FALSE(form->consoleBusy()) << "a mark ends the busy time";
  Press(form->lblocal, Qt::Key_A);
  EXPECT_TRUE(At(17).arrival);
  EXPECT_FALSE(At(17).departure);
  Press(form->lblocal, Qt::Key_Escape);
  EXPECT_TRUE(At(17).dismissed);
  EXPECT_FALSE(At(17).arrival || At(17).departure);
  // The route must go from the aircraft and from the book. If it stayed in the book, the next
  // look-up would bring it back.
  Press(form->lblocal, Qt::Key_Y);
  EXPECT_EQ(At(17).route, "");
  EXPECT_EQ(core.routes.LookupRoute("ABC123", At(17)), "") << "the user route is gone";

  // Lines whose index is no number or beyond the table, and the local list, mark nothing.
  const Tflight before = At(17);
  for (const char* key : {"XYZ", "XZZ"}) {
    ASSERT_TRUE(Select(form->lbarrs, key));
    Press(form->lbarrs, Qt::Key_Q);
  }
  EXPECT_FALSE(At(1).departure);
  // This line has the valid index 17, so only the list it stands in can be the reason that Q does
  // nothing.
  form->setLines(form->lbsq, {ConsoleLine("ABC123", "ABC123", "17")});
  ASSERT_TRUE(Select(form->lbsq, "ABC123"));
  Press(form->lbsq, Qt::Key_Q);
  EXPECT_FALSE(At(17).departure);
  // Escape left the aircraft dismissed, and a working Q would have cleared that, so this catches a
  // half-done mark too.
  EXPECT_EQ(At(17).dismissed, before.dismissed);
}

// A height set before showing must survive the first layout. A later change of Panel3 must leave
// both Panel2 and the window height alone. The events are processed each time so that the layout
// has run before heights are read.
TEST_F(ConsoleWindowTest, SettingsSizeTheSplitLists) {
  form->Panel2->resize(form->Panel2->width(), 80);  // as the settings load does, before showing
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(form->Panel2->height(), 80);
  const int window = form->height();
  form->Panel3->resize(form->Panel3->width(), 90);
  QApplication::processEvents();
  EXPECT_EQ(form->Panel3->height(), 90);
  EXPECT_EQ(form->Panel2->height(), 80);
  EXPECT_EQ(form->height(), window) << "the departures list gives the room";
}

// Hiding the panel shrinks the window by exactly the panel's height, so the lists keep their size,
// and showing it again restores the old height.
TEST_F(ConsoleWindowTest, PanelBlacklistAndClose) {
  form->show();
  QApplication::processEvents();
  const int height = form->height();
  const int panel = form->Panel1->height();
  form->Button1->click();
  EXPECT_TRUE(form->Panel1->isHidden());
  EXPECT_EQ(form->height(), height - panel);
  form->Button1->click();
  EXPECT_FALSE(form->Panel1->isHidden());
  EXPECT_EQ(form->height(), height);

  ASSERT_TRUE(WriteFileAtomically(dir / "blacklist.txt", "N12345\r\nD-ABCD\r\n"));
  // Pressing ONG loads the file into the editor, where CRLF line ends turn into single line feeds.
  form->spbONG->click();
  EXPECT_TRUE(form->spbONG->pushedDown());
  EXPECT_EQ(blacklist.toPlainText(), "N12345\nD-ABCD\n");
  // The editor is emptied first, so text found after the next two clicks could only come from a
  // fresh load.
  blacklist.clear();
  form->spbONG->click();
  form->spbfilsq->click();
  EXPECT_TRUE(blacklist.toPlainText().isEmpty()) << "ONG up: nothing is loaded";

  // The width asked for is held to the maximum, whatever the caller wants.
  form->resize(800, 400);
  EXPECT_LE(form->width(), Tfoconsole::kMaxWidth);
  form->close();
  EXPECT_EQ(closed, 1);
}

}  // namespace
