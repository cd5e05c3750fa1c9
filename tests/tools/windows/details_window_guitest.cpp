// The Aircraft Details window on a real database file, a table of aircraft
// and a local web server; web pages handed to the user's browser are caught
// by a stand-in for it, so nothing leaves the machine.
#include "tools/windows/details_window.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/aircraft_db.h"
#include "fixtures/http_test_server.h"
#include "fixtures/temp_folder.h"
#include "tools/core/aircraft_db.h"
#include "traffic/core/flight_table.h"
#include "traffic/shell/app_context.h"

using namespace torvask;

namespace fs = std::filesystem;

// Catches what would go to the user's web browser.
struct UrlCatcher {
  // Addresses in the order they were handed over, fully encoded, so a test can compare the whole
  // list and see order and repeats as well as the text.
  std::vector<std::string> opened;
  OpenUrl open() {
    // The function keeps a pointer to this catcher, so the catcher has to outlive the window that
    // holds it. Returning true reports the page as opened.
    return [this](const QUrl& url) {
      opened.push_back(url.toString(QUrl::FullyEncoded).toStdString());
      return true;
    };
  }
};

namespace {

// Index of the flight whose hex code has a row in the database; flight 6, also set up by the
// fixture, has none.
constexpr int kShown = 5;
constexpr const char* kHeading = "<h1>No such flight</h1>";

// Binary mode keeps the "\r\n" pairs that CountLines looks for. A file that cannot be opened gives
// an empty string, so the checks on its text fail instead of the read.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t CountLines(const std::string& text) {
  std::size_t n = 0;
  // Counts line ends, not lines: "a\r\nb" gives 1, and a lone "\n" counts for nothing. Stepping by
  // 2 goes past the pair just found; without it the search would find the same one for ever.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
  return n;
}

// Holds all that the window points to, and builds the window only when a test calls Window(), so a
// test can arrange the table and database first.
class DetailsWindowTest : public ::testing::Test {
 protected:
  DetailsWindowTest() : dir(MakeTempFolder("details-window")), store(dir / "basestation.sqb") {
    ctx.appdir = dir;
    store.addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}, {"ICAOTypeCode", "B738"}});
    SetFlight(kShown, "3C6444", "DLH4AB");
    SetFlight(6, "4CA123", "EIN12#");
    // The registration field of the table carries a country here: the page for an aircraft without
    // a row shows this text in its country element.
    table.flights[6].registration = "Ireland";
  }
  ~DetailsWindowTest() override {
    // The window goes first, while the folder it writes its pages to and the objects it points to
    // still exist.
    window.reset();
    fs::remove_all(dir);
  }

  void SetFlight(int i, const std::string& hex, const std::string& label) {
    Tflight& f = table.flights[static_cast<std::size_t>(i)];
    f.hex = hex;
    f.label = label;
    // Takes at most six characters of the label; both fixture labels have exactly six, so "EIN12#"
    // keeps its # here.
    f.callsign = label.substr(0, 6);
    f.squawk = "1000";
    // Climb rate in hundreds: "+12" is shown as "+1200".
    f.vrate = "+12";
    f.track = "270";
    f.active = 1;
    f.dropped = false;
  }

  void OpenDatabase() {
    // A failed ASSERT leaves only this helper, not the test that called it; the flag below then
    // stays as it was.
    ASSERT_TRUE(db.OpenAircraftDatabase(store.path()));
    ctx.flags.sqlactive = true;
  }

  // Each call replaces the window, so a reference from an earlier call is no longer valid. The
  // default read timeout is long enough for a local answer; the stall test passes a short one.
  TForm4& Window(int readTimeoutMs = 10000) {
    DetailsWindowEnv env;
    env.ctx = &ctx;
    env.table = &table;
    env.database = &db;
    // The window puts the registration in place of %6: "D-ABCD+registration" with a row,
    // "+registration" without one.
    env.imageSearchTemplate = [] { return std::string("%6+registration"); };
    env.http = std::make_shared<CurlHttpClient>();
    env.openUrl = browser.open();
    // Only the first address is the local server. The next two reach just the catcher, as text,
    // and the last entry is the heading that marks a page as having no such flight.
    env.endpoints = {web.url(""), "https://images.test", "http://gc.test", kHeading};
    env.loadReadTimeoutMs = readTimeoutMs;
    window = std::make_unique<TForm4>(std::move(env));
    return *window;
  }

  std::string Text(const QLabel* label) const { return label->text().toStdString(); }

  fs::path dir;
  TempAircraftDb store;
  AppContext ctx;
  FlightTable table;
  FakeClock clock;
  // Initialised from ctx and clock, so it has to be declared after both.
  AircraftDb db{ctx.flags.sqlactive, clock, {}};
  HttpTestServer web;
  UrlCatcher browser;
  // Declared last and so destroyed first, before the context, table and database it has pointers
  // to.
  std::unique_ptr<TForm4> window;
};

TEST_F(DetailsWindowTest, FillWithARowShowsTheRecordPage) {
  OpenDatabase();
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.flightIndex(), kShown);
  EXPECT_EQ(w.windowTitle(), "Skarnel Aircraft Details");
  const std::string page = ReadFile(dir / "userdata" / "temp1.xml");
  // Counts "\r\n" pairs, so a page written with bare "\n" would give 0 here.
  EXPECT_EQ(CountLines(page), 59u);
  EXPECT_NE(page.find("<callsign>DLH4AB</callsign>"), std::string::npos);
  EXPECT_EQ(Text(w.lbtype), "B738");
  EXPECT_TRUE(w.WebBrowser1->toPlainText().contains("D-ABCD")) << w.WebBrowser1->toPlainText().toStdString();
  EXPECT_EQ(Text(w.lbcs), "DLH4AB");
  EXPECT_EQ(Text(w.lbvr), "+1200");
  EXPECT_EQ(Text(w.lbgs), "") << "no ground speed, no \".0 kts\"";
  EXPECT_EQ(Text(w.lbstatus), "OKAY");
  EXPECT_EQ(w.Edit2->text().toStdString(), "DLH4AB");
  // isHidden asks about the bar's own state; isVisible would also be false merely because its tab
  // is not in front.
  EXPECT_TRUE(w.pb1->isHidden());
}

TEST_F(DetailsWindowTest, FillWithoutARowWritesTheSkeleton) {
  OpenDatabase();
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  // 21 blanks and then the flight number, right-aligned in four characters. The flight shown
  // before has a row, so anything left over from it would show in the checks below.
  w.ShowConsoleFlightInfo(std::string(21, ' ') + "   6");
  EXPECT_EQ(w.flightIndex(), 6);
  const std::string page = ReadFile(dir / "userdata" / "temp1.xml");
  EXPECT_NE(page.find("<modes>4CA123</modes>\r\n<country>Ireland</country>"), std::string::npos) << page;
  EXPECT_NE(page.find("<status/>"), std::string::npos);
  EXPECT_EQ(Text(w.lbtype), "");
  EXPECT_EQ(Text(w.lbcs), "EIN12") << "the console shows no #";
  EXPECT_EQ(w.sqlaircraft.column(6), "");

  w.Button1Click();  // Refresh
  EXPECT_EQ(Text(w.lbtype), "") << "no type of the aircraft before";
  EXPECT_EQ(Text(w.lbcs), "EIN12#") << "Refresh keeps the #";
}

TEST_F(DetailsWindowTest, ClosedDatabaseShowsThePerAircraftFile) {
  OpenDatabase();
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  // Only the flag is cleared; the database object itself stays open. The window goes by the flag
  // and turns to the file named after the aircraft's hex code.
  ctx.flags.sqlactive = false;
  fs::create_directories(dir / "userdata");
  {
    std::ofstream out(dir / "userdata" / "4CA123.xml", std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<bml><regdata><registration>EI-XYZ</registration></regdata></bml>\n";
  }
  w.ShowFlightInfo(6);
  EXPECT_EQ(Text(w.lbtype), "") << "the earlier aircraft's type does not stay";
  EXPECT_TRUE(w.WebBrowser1->toPlainText().contains("EI-XYZ"));

  // The hex code becomes part of a file name, and this one would lead out of the folder.
  table.flights[7].hex = "../../x";
  table.flights[7].dropped = false;
  w.ShowFlightInfo(7);
  EXPECT_TRUE(w.WebBrowser1->toPlainText().contains("not found"));
  EXPECT_FALSE(w.WebBrowser1->location().isLocalFile()) << "no file is opened for such a name";
}

TEST_F(DetailsWindowTest, ImageSearchAndMapTabsOpenTheirPagesInTheBrowser) {
  OpenDatabase();
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  // The window is visible throughout, so a fill keeps the current tab, unlike a fill that shows a
  // hidden window.
  w.tn1->setCurrentIndex(TForm4::kImageTab);
  w.tn1->setCurrentIndex(TForm4::kMapTab);
  w.ShowFlightInfo(6);  // the map tab stays current and opens again
  w.tn1->setCurrentIndex(TForm4::kImageTab);  // no row: the search has no registration
  EXPECT_EQ(browser.opened,
            (std::vector<std::string>{"https://images.test/images?q=D-ABCD+registration",
                                      "http://gc.test/cgi-bin/gc?PATH=-",
                                      "http://gc.test/cgi-bin/gc?PATH=-",
                                      "https://images.test/images?q=+registration"}));
  EXPECT_TRUE(w.WebBrowser2->toPlainText().contains("images.test"));
}

TEST_F(DetailsWindowTest, StatusTabShowsTheEmptyAnswer) {
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  // Ticked beforehand, so that the check below proves that opening the tab clears it.
  w.cbyesterday->setChecked(true);
  w.tn1->setCurrentIndex(TForm4::kStatusTab);
  EXPECT_EQ(w.Edit1->text().toStdString(), "DLH4AB");
  EXPECT_FALSE(w.cbyesterday->isChecked());
  EXPECT_TRUE(w.pb1->isHidden());
  EXPECT_FALSE(w.Timer1->isActive());
  w.Button2Click();
  w.Button4Click();
  EXPECT_EQ(w.Edit1->text().toStdString(), "DLH4AB");
}

TEST_F(DetailsWindowTest, RefreshOfADroppedAircraftShowsDeleted) {
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  table.flights[kShown].dropped = true;
  // Changed along with the dropped flag: "1000" on the label afterwards shows that Refresh copied
  // nothing else from the dropped flight.
  table.flights[kShown].squawk = "7700";
  w.Button1Click();
  EXPECT_EQ(Text(w.lbstatus), "Deleted");
  EXPECT_TRUE(w.lbstatus->styleSheet().contains("red"));
  EXPECT_EQ(Text(w.lbsquawk), "1000") << "the other values stay";
}

TEST_F(DetailsWindowTest, TabsStayUntilTheFirstFill) {
  TForm4& w = Window();
  // No flight has been shown yet, so the window puts the tab back and opens no page.
  w.tn1->setCurrentIndex(TForm4::kPlanTab);
  EXPECT_EQ(w.tn1->currentIndex(), TForm4::kDatabaseTab);
  EXPECT_TRUE(browser.opened.empty());
}

TEST_F(DetailsWindowTest, ShowingTheWindowLeavesTheWebTabs) {
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  w.tn1->setCurrentIndex(TForm4::kPlanTab);
  // Hidden first, because it is the showing again that returns to the database tab.
  w.hide();
  w.ShowFlightInfo(kShown);
  EXPECT_EQ(w.tn1->currentIndex(), TForm4::kDatabaseTab);
}

TEST_F(DetailsWindowTest, LoadShowsTheRouteOfTheFlightTrackingPage) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    const char* memo;
  };
  // The last two bodies also contain the route marker, so they show that the heading and the 404
  // status each win over a route. In the first, the &nbsp; and the <br /> each become one space.
  const Case cases[] = {
      {"route", 200, "<tr><th>Route</th><td width=\"50\">HAM&nbsp;DCT<br />TIMEN</td></tr>", "HAM DCT TIMEN"},
      {"no marker", 200, "<html>no plan</html>", ""},
      {"not found heading", 200, std::string(kHeading) + "Route</th>\"50\">X</td>", "Flight not found"},
      {"404", 404, "Route</th>\"50\">X</td>", "Flight not found"},
  };
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  w.tn1->setCurrentIndex(TForm4::kPlanTab);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler refers to a row of cases, which outlives the loop. Each round replaces the
    // handler of the round before.
    web.handleOthers([&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "text/html");
    });
    // Lower case on purpose: the field and the request path must both come out as "DLH4AB".
    w.Edit2->setText("dlh4ab");
    w.Button5Click();
    EXPECT_EQ(w.Memo2->toPlainText().toStdString(), c.memo);
    EXPECT_EQ(w.Edit2->text().toStdString(), "DLH4AB");
    EXPECT_TRUE(w.pb1->isHidden());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.Button5->isEnabled());
  }
  const auto requests = web.requests();
  // One request per case. Asserted, because the lines below index into the list.
  ASSERT_EQ(requests.size(), std::size(cases));
  EXPECT_EQ(requests[0].target, "/live/flight/DLH4AB");
  EXPECT_EQ(requests[0].header("Cookie"), "");
  EXPECT_EQ(requests[0].header("Referer"), "");
}

TEST_F(DetailsWindowTest, LoadOfAStalledPageEndsWithFlightNotFound) {
  // One second instead of ten, so the stalled request gives up quickly.
  TForm4& w = Window(1000);
  w.ShowFlightInfo(kShown);
  web.setStall(true);
  w.Edit2->setText("DLH4AB");
  w.Button5Click();
  // The click returns only once the load has ended, so the stall can be lifted before the result
  // is checked.
  web.setStall(false);
  EXPECT_EQ(w.Memo2->toPlainText().toStdString(), "Flight not found");
}

TEST_F(DetailsWindowTest, AFillWhileLoadRunsIsIgnored) {
  TForm4& w = Window();
  w.ShowFlightInfo(kShown);
  web.handleOthers([](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/html"); });
  // Queued, not run at once: it fires when the load processes messages, in the middle of
  // Button5Click. With &w as context it is dropped if the window is gone.
  QTimer::singleShot(0, &w, [&w] { w.ShowFlightInfo(6); });
  w.Button5Click();  // lets the messages run before its request
  EXPECT_EQ(w.flightIndex(), kShown);
}

TEST_F(DetailsWindowTest, ProgressBarWrapsAfterItsMaximum) {
  TForm4& w = Window();
  // One step below the maximum: the first tick reaches 10 and stays visible as full, the next goes
  // to 0.
  w.pb1->setValue(9);
  w.Timer1Timer();
  EXPECT_EQ(w.pb1->value(), 10);
  w.Timer1Timer();
  EXPECT_EQ(w.pb1->value(), 0);
}

TEST_F(DetailsWindowTest, PicturePanelHidesAndLookupFlightTypeChangesNothing) {
  TForm4& w = Window();
  w.HidePicturePanel();
  EXPECT_TRUE(w.Panel7->isHidden());
  // A copy, not a reference, or the comparison would be of the record with itself.
  const Tflight before = table.flights[kShown];
  w.LookupFlightType(kShown);
  EXPECT_TRUE(SameFlightRecord(before, table.flights[kShown]));
  EXPECT_EQ(web.requestCount(), 0u);
}

}  // namespace
