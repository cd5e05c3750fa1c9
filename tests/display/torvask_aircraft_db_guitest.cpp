// The aircraft database and the Aircraft Details window in the whole
// program: a database file in the program folder, the fake decoder server
// as the feed, web pages caught by a stand-in for the browser and the flight
// tracking page served on 127.0.0.1.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "drawn_traffic.h"
#include "fixtures/aircraft_db.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/http_test_server.h"
#include "fixtures/stepping_clock.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "test_program.h"
#include "tools/core/aircraft_db.h"
#include "tools/windows/details_window.h"
#include "traffic/settings/control_names.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

std::vector<std::string> ServedAddresses(const std::string& body) {
  std::vector<std::string> hexes;
  std::istringstream lines(body);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty()) hexes.push_back(line.substr(0, line.find(':')));
  return hexes;
}

// Standard error goes to a file of the test's while it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const fs::path& file) : file_(file), saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrToFile() { restore(); }
  // What was written, with standard error back where it was.
  std::string text() {
    restore();
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_;
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TorvaskAircraftDbTest : public TorvaskHomeTest {
 protected:
  TorvaskAircraftDbTest() : TorvaskHomeTest("torvask-aircraft-db") {}
  void SetUp() override {
    setenv("TORVASK_FLIGHT_TRACKING_URL", tracking.url("").c_str(), 1);
    setenv("TORVASK_IMAGE_SEARCH_URL", "https://images.test", 1);
    setenv("TORVASK_GC_MAP_URL", "https://gc.test", 1);
    served = ServedAddresses(feed.body());
    ASSERT_GE(served.size(), 3u);
  }
  void TearDown() override {
    unsetenv("TORVASK_FLIGHT_TRACKING_URL");
    unsetenv("TORVASK_IMAGE_SEARCH_URL");
    unsetenv("TORVASK_GC_MAP_URL");
  }

  std::unique_ptr<TorvaskProgram> StartPolling(const Clock* clock = nullptr) {
    TorvaskProgramDeps deps = TestProgramDeps(dir, dialogs, registry);
    if (clock) deps.clock = clock;
    deps.openUrl = [this](const QUrl& url) {
      opened.push_back(url.toString(QUrl::FullyEncoded).toStdString());
      return browserOpens;
    };
    auto program = std::make_unique<TorvaskProgram>(std::move(deps));
    if (!program->Create()) return nullptr;
    PointServerOneAt(*program->app().configWindow(), feed);
    return program;
  }

  // Waits for the first poll that brings every served aircraft.
  static bool AllLive(TorvaskProgram& program, const std::vector<std::string>& hexes) {
    const FlightTable& table = program.traffic().core().table;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      bool all = true;
      for (const std::string& hex : hexes) all = all && table.FindFlight(hex) >= 0;
      if (all) return true;
      if (waited.elapsed() > 15000) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
  }

  FakeDecoderServer feed;
  HttpTestServer tracking;
  std::vector<std::string> served;
  // The stand-in for the user's web browser: what it was given, and whether
  // it opens (false: as on a machine without a browser).
  std::vector<std::string> opened;
  bool browserOpens = true;
};

// Chooses a tab by a click on its caption.
void ClickTab(QTabWidget& tabs, const QString& caption) {
  QTabBar* bar = tabs.tabBar();
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) == caption) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      return;
    }
  }
  ADD_FAILURE() << "no tab " << caption.toStdString();
}

// Where a text shown in the page starts and ends, in the page's viewport.
std::pair<QPoint, QPoint> SpanOf(QTextEdit& page, const QString& text) {
  const QTextCursor found = page.document()->find(text);
  EXPECT_FALSE(found.isNull()) << text.toStdString();
  QTextCursor at(page.document());
  at.setPosition(found.selectionStart());
  const QPoint start = page.cursorRect(at).center();
  at.setPosition(found.selectionEnd());
  return {start, page.cursorRect(at).center()};
}

QPoint MiddleOf(const std::pair<QPoint, QPoint>& span) { return (span.first + span.second) / 2; }

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

// Drags the pointer across a text of the page as a user selecting it to
// copy does; what the page then has selected.
std::string SelectByDragging(QTextEdit& page, const QString& text) {
  const auto [from, to] = SpanOf(page, text);
  QWidget* viewport = page.viewport();
  SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  return page.textCursor().selectedText().toStdString();
}

TEST_F(TorvaskAircraftDbTest, NewAircraftTakeTheirRowsOrGetNewOnes) {
  TempAircraftDb store(dir / "basestation.sqb");
  store.addRow({{"modes", served[0]}, {"registration", "D-ABCD"}, {"ICAOTypeCode", "B738"}});
  store.addRow({{"modes", served[1]}, {"registration", "D-EFGH (A320)"}});
  auto program = StartPolling();
  ASSERT_TRUE(program);
  EXPECT_TRUE(program->context().flags.sqlactive);
  ASSERT_TRUE(AllLive(*program, served));
  const FlightTable& table = program->traffic().core().table;
  // On a busy disk the commits of the new rows may take more than one
  // poll's time: the rest come at the next polls.
  EXPECT_TRUE(RunUntil([&] {
    return std::all_of(served.begin(), served.end(), [&](const std::string& hex) {
      return table.flights[static_cast<std::size_t>(table.FindFlight(hex))].dbid > 0;
    });
  }));

  const Tflight& first = table.flights[static_cast<std::size_t>(table.FindFlight(served[0]))];
  const Tflight& second = table.flights[static_cast<std::size_t>(table.FindFlight(served[1]))];
  EXPECT_EQ(first.registration, "DABCD");
  EXPECT_EQ(first.actype, "B738");
  EXPECT_EQ(second.registration, "DEFGH");
  EXPECT_EQ(second.actype, "A320");
  for (std::size_t k = 2; k < served.size(); ++k) {
    SCOPED_TRACE(served[k]);
    const auto rows = store.rowsWhere("modes", served[k]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("firstcreated"), rows[0].at("lastmodified"));
    EXPECT_FALSE(rows[0].at("firstcreated").empty());
  }

  // The details of the first: header, record page, image search, route.
  auto* details = dynamic_cast<TForm4*>(program->app().find(window_names::kDetails));
  ASSERT_NE(details, nullptr);
  const int index = table.FindFlight(served[0]);
  details->ShowFlightInfo(index);
  EXPECT_TRUE(details->isVisible());
  EXPECT_EQ(details->lbcs->text().toStdString(), first.label);
  std::ifstream page(dir / "userdata" / "temp1.xml", std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(page, line)) ++lines;
  EXPECT_EQ(lines, 59);
  EXPECT_TRUE(details->WebBrowser1->toPlainText().contains("D-ABCD"));

  details->tn1->setCurrentIndex(TForm4::kImageTab);
  EXPECT_EQ(opened, std::vector<std::string>{"https://images.test/images?q=D-ABCD+registration"});

  tracking.handleOthers([](const httplib::Request&, httplib::Response& res) {
    res.set_content("<tr><th>Route</th><td width=\"50\">HAM DCT&nbsp;LUB</td></tr>", "text/html");
  });
  details->tn1->setCurrentIndex(TForm4::kPlanTab);
  details->Edit2->setText("dlh4ab");
  details->Button5Click();
  EXPECT_EQ(details->Memo2->toPlainText().toStdString(), "HAM DCT LUB");
  ASSERT_EQ(tracking.requestCount(), 1u);
  EXPECT_EQ(tracking.requests()[0].target, "/live/flight/DLH4AB");

  QuitProgram(*program, dialogs);
  EXPECT_FALSE(program->context().flags.sqlactive);
}

// userdata/temp1.xml a symbolic link to a file outside the program's folder:
// opening the details puts the record in the link's place, and the file it
// led to stays as it was.
TEST_F(TorvaskAircraftDbTest, TheDetailsRecordReplacesALinkAndLeavesItsTargetAlone) {
  TempAircraftDb store(dir / "basestation.sqb");
  store.addRow({{"modes", served[0]}, {"registration", "D-ABCD"}});
  const fs::path outside = MakeTempFolder("torvask-outside");
  ASSERT_FALSE(outside.empty());
  const fs::path target = outside / "notes.txt";
  const std::string notes = "the user's own notes\n";
  std::ofstream(target, std::ios::binary) << notes;
  const fs::path record = dir / "userdata" / "temp1.xml";
  fs::create_directories(record.parent_path());
  fs::create_symlink(target, record);
  auto program = StartPolling();
  ASSERT_TRUE(program);
  ASSERT_TRUE(AllLive(*program, {served[0]}));

  auto* details = dynamic_cast<TForm4*>(program->app().find(window_names::kDetails));
  ASSERT_NE(details, nullptr);
  details->ShowFlightInfo(program->traffic().core().table.FindFlight(served[0]));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), notes);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
  EXPECT_TRUE(details->WebBrowser1->toPlainText().contains("D-ABCD"));
  QuitProgram(*program, dialogs);
  fs::remove_all(outside);
}

// The image search and map tabs hand their page to the browser and say what
// became of it: opened, with the address as a link, or not, with the address
// as text to select and copy. A link that no longer opens says so too.
TEST_F(TorvaskAircraftDbTest, WebTabsSayWhetherTheBrowserOpenedTheirPage) {
  struct Case {
    const char* tab;
    bool opens;
    const char* address;
  };
  const Case cases[] = {
      {"Image search", true, "https://images.test/images?q=+registration"},
      {"Image search", false, "https://images.test/images?q=+registration"},
      {"GC Mapper", true, "https://gc.test/cgi-bin/gc?PATH=-"},
      {"GC Mapper", false, "https://gc.test/cgi-bin/gc?PATH=-"},
  };
  const std::string openedText = "Opened in your web browser:";
  const std::string failedText = "Could not open your web browser. The page's address, to copy:";
  auto program = StartPolling();
  ASSERT_TRUE(program);
  ASSERT_TRUE(AllLive(*program, served));
  auto* details = dynamic_cast<TForm4*>(program->app().find(window_names::kDetails));
  ASSERT_NE(details, nullptr);
  details->ShowFlightInfo(program->traffic().core().table.FindFlight(served[0]));
  ASSERT_TRUE(details->isVisible());

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + (c.opens ? ", browser opens" : ", no browser"));
    browserOpens = c.opens;
    opened.clear();
    ClickTab(*details->tn1, "Database");
    ClickTab(*details->tn1, c.tab);
    EXPECT_EQ(opened, std::vector<std::string>{c.address});
    auto* page = qobject_cast<QTextEdit*>(details->tn1->currentWidget());
    ASSERT_NE(page, nullptr);
    const QString address = QString::fromLatin1(c.address);
    EXPECT_EQ(page->toPlainText().toStdString(),
              (c.opens ? openedText : failedText) + "\n" + c.address);
    if (c.opens)
      EXPECT_EQ(page->anchorAt(MiddleOf(SpanOf(*page, address))), address);
    else
      EXPECT_EQ(SelectByDragging(*page, address), c.address);
  }

  // The map tab's link, clicked once the browser is gone.
  ClickTab(*details->tn1, "Database");
  browserOpens = true;
  ClickTab(*details->tn1, "GC Mapper");
  browserOpens = false;
  auto* map = qobject_cast<QTextEdit*>(details->tn1->currentWidget());
  ASSERT_NE(map, nullptr);
  QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, MiddleOf(SpanOf(*map, "https://gc.test")));
  EXPECT_EQ(opened.back(), "https://gc.test/cgi-bin/gc?PATH=-");
  EXPECT_EQ(map->toPlainText().toStdString(), failedText + "\nhttps://gc.test/cgi-bin/gc?PATH=-");
  QuitProgram(*program, dialogs);
}

// A stylesheet beside the record that would read outside its folder, wait
// on a named pipe, or work or grow without end: the details window shows a
// short text at once, and the program goes on polling and drawing.
TEST_F(TorvaskAircraftDbTest, AHostileStylesheetIsRefusedAndTheProgramGoesOn) {
  TempAircraftDb store(dir / "basestation.sqb");
  store.addRow({{"modes", served[0]}, {"registration", "D-ABCD"}});
  auto program = StartPolling();
  ASSERT_TRUE(program);
  for (int tag : {1, 2}) LookAtTheTraffic(*program->radar().window(tag), feed, 400, 300);
  ASSERT_TRUE(AllLive(*program, served));
  auto* details = dynamic_cast<TForm4*>(program->app().find(window_names::kDetails));
  ASSERT_NE(details, nullptr);
  const fs::path userdata = dir / "userdata";
  fs::create_directories(userdata);
  std::ofstream(dir / "secret.txt") << "SECRET-OUTSIDE";
  std::ofstream(userdata / "evil.xml")
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY e SYSTEM \"../secret.txt\">]>\n<d>&e;</d>\n";
  ASSERT_EQ(::mkfifo((userdata / "pipe.xml").c_str(), 0600), 0);
  std::string deep;
  for (int i = 0; i < 40; ++i) deep.insert(std::size_t(3 * i), "<n></n>");
  std::ofstream(userdata / "deep.xml") << deep;

  const std::string head = R"x(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:output method="html"/>)x";
  const char* const costly = "This page is too large or too costly to show";
  const struct {
    const char* name;
    std::string templates;
    const char* shown;
  } rows[] = {
      {"an entity outside the folder",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('evil.xml')"/>]</p></xsl:template>)x", "[]"},
      {"a named pipe", R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('pipe.xml')"/>]</p></xsl:template>)x",
       "[]"},
      {"work doubling at every level of a deep file",
       R"x(<xsl:template match="/"><xsl:apply-templates select="document('deep.xml')/*"/></xsl:template>
           <xsl:template match="*"><x><xsl:apply-templates/><xsl:apply-templates/></x></xsl:template>)x",
       costly},
      {"copies of copies of the record",
       R"x(<xsl:template match="/"><xsl:for-each select="//node()"><xsl:for-each select="//node()">
           <xsl:for-each select="//node()"><xsl:copy-of select="/"/></xsl:for-each></xsl:for-each></xsl:for-each></xsl:template>)x",
       costly},
  };
  const FlightTable& table = program->traffic().core().table;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(userdata / "basestation.xsl", std::ios::trunc) << head << row.templates << "</xsl:stylesheet>\n";
    details->ShowFlightInfo(table.FindFlight(served[0]));
    const QString shown = details->WebBrowser1->toPlainText();
    EXPECT_TRUE(shown.contains(row.shown)) << shown.left(300).toStdString();
    EXPECT_FALSE(shown.contains("SECRET")) << shown.left(300).toStdString();

    // Two more polls, and both windows draw their traffic again.
    const std::size_t polls = feed.pageRequests();
    for (int tag : {1, 2}) {
      auto& passed = program->radar().cachesOf(tag).passed;
      std::fill(passed.begin(), passed.end(), std::uint8_t{0});
    }
    EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() >= polls + 2; }));
    EXPECT_TRUE(WaitForDrawnTraffic(*program, feed));
  }
  QuitProgram(*program, dialogs);
}

// A file made to hang the look-up of every new aircraft: the feed goes on
// and the aircraft simply have no database row.
TEST_F(TorvaskAircraftDbTest, AHostileDatabaseDoesNotStopTheFeed) {
  for (TempAircraftDb::Variant variant :
       {TempAircraftDb::Variant::recursiveView, TempAircraftDb::Variant::endlessInsertTrigger}) {
    TempAircraftDb store(dir / "basestation.sqb", variant);
    auto program = StartPolling();
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->context().flags.sqlactive);
    ASSERT_TRUE(AllLive(*program, served));
    const FlightTable& table = program->traffic().core().table;
    for (const std::string& hex : served)
      EXPECT_EQ(table.flights[static_cast<std::size_t>(table.FindFlight(hex))].dbid, -1) << hex;
    QuitProgram(*program, dialogs);
  }
}

// A file too slow for the look-up of one new aircraft (a table without an
// index on `modes`, slow by the program's clock): that look-up costs one
// statement's time, the file is set aside with one line on standard error,
// and the feed goes on polling and the radar window drawing.
TEST_F(TorvaskAircraftDbTest, ASlowDatabaseIsSetAsideOnceAndTheFeedGoesOn) {
  TempAircraftDb store(dir / "basestation.sqb");
  store.addRows(5000, [](int k) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", 0x300000 + k);
    return TempAircraftDb::Row{{"modes", hex}, {"registration", "D-" + std::to_string(k)}};
  });
  SteppingClock clock(5);
  StderrToFile errors(dir / "stderr.txt");
  auto program = StartPolling(&clock);
  ASSERT_TRUE(program);
  TGLForm& radar = *program->radar().window(1);
  LookAtTheTraffic(radar, feed, 400, 300);
  ASSERT_TRUE(AllLive(*program, served));

  int frames = 0;
  QObject counting;  // ends the count before the quit
  QObject::connect(radar.pnradar, &RadarPanel::frameSwapped, &counting, [&frames] { ++frames; });
  const std::size_t polls = feed.pageRequests();
  EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() >= polls + 2 && frames >= 2; }))
      << feed.pageRequests() - polls << " polls and " << frames << " frames after the look-ups";
  const FlightTable& table = program->traffic().core().table;
  for (const std::string& hex : served)
    EXPECT_EQ(table.flights[static_cast<std::size_t>(table.FindFlight(hex))].dbid, -1) << hex;
  QuitProgram(*program, dialogs);

  EXPECT_EQ(Occurrences(errors.text(), "aircraft database: 008 Time limit of a statement "
                                       "exceeded: database set aside\n"),
            1u);
  EXPECT_EQ(store.rowCount(), 5000) << "nothing was added to a file set aside";
}

// A disk so slow for a while that the first poll has time for the look-ups
// of only some of the new aircraft: once it is fast again, every skipped
// aircraft gets its row within a few polls.
TEST_F(TorvaskAircraftDbTest, AfterASlowSpellEverySkippedAircraftGetsItsRow) {
  TempAircraftDb store(dir / "basestation.sqb");
  // Rows of other aircraft before those of the feed: each look-up reads them all.
  store.addRows(500, [](int k) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", 0x300000 + k);
    return TempAircraftDb::Row{{"modes", hex}};
  });
  store.addRows(static_cast<int>(served.size()), [this](int k) {
    return TempAircraftDb::Row{{"modes", served[static_cast<std::size_t>(k)]}, {"registration", "D-" + std::to_string(k)}};
  });
  SteppingClock clock;
  std::uint64_t readsPerLookUp = 0;
  {
    const bool open = true;
    AircraftDb probe(open, clock, {});
    ASSERT_TRUE(probe.OpenAircraftDatabase(store.path()));
    const std::uint64_t before = clock.reads();
    TAircraftIdent ident;
    bool newRow = false;
    ASSERT_TRUE(probe.LookupOrCreateAircraft(served.back(), "t", "", ident, newRow));
    readsPerLookUp = std::max<std::uint64_t>(clock.reads() - before, 1);
  }
  // About a third of a statement's time per look-up: a handful fit a tick.
  const std::uint64_t msPerRead = std::max<std::uint64_t>(1, AircraftDb::kStatementTimeMs / 3 / readsPerLookUp);
  ASSERT_LT(readsPerLookUp * msPerRead, AircraftDb::kStatementTimeMs / 2);
  clock.setMsPerRead(msPerRead);
  auto program = StartPolling(&clock);
  ASSERT_TRUE(program);
  ASSERT_TRUE(AllLive(*program, served));
  const FlightTable& table = program->traffic().core().table;
  auto withoutRow = [&] {
    std::vector<std::string> hexes;
    for (const std::string& hex : served)
      if (table.flights[static_cast<std::size_t>(table.FindFlight(hex))].dbid <= 0) hexes.push_back(hex);
    return hexes;
  };
  EXPECT_GE(withoutRow().size(), served.size() / 2) << "the slow disk left most aircraft for later";

  clock.setMsPerRead(0);  // the spell is over
  const std::size_t polls = feed.pageRequests();
  EXPECT_TRUE(RunUntil([&] { return withoutRow().empty(); }));
  EXPECT_LE(feed.pageRequests(), polls + 3) << "within a few polls";
  EXPECT_EQ(withoutRow(), std::vector<std::string>{});
  for (std::size_t k = 0; k < served.size(); ++k) {
    const Tflight& f = table.flights[static_cast<std::size_t>(table.FindFlight(served[k]))];
    EXPECT_EQ(f.registration, "D" + std::to_string(k)) << served[k];
  }
  QuitProgram(*program, dialogs);
  EXPECT_EQ(store.rowCount(), 500 + static_cast<std::int64_t>(served.size())) << "no row added twice";
}

// A file that another program holds locked at start-up, and a file no
// program may write: each is said once on standard error and in the error
// log. The locked file is used once the lock is gone.
TEST_F(TorvaskAircraftDbTest, ALockedOrReadOnlyDatabaseIsSaidOnce) {
  const struct {
    const char* name;
    bool locked;
    const char* said;
  } rows[] = {
      {"locked at start-up", true,
       "aircraft database: 001 Error on database open: locked by another program, tried again at every poll\n"},
      {"read-only", false,
       "aircraft database: 005 Error on INSERT: 8: the file is read-only, no aircraft are added to it\n"},
  };
  const fs::path errorLog = dir / "skarnel-logs" / "skarnel-error.log";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(errorLog);
    TempAircraftDb store(dir / "basestation.sqb");
    store.addRow({{"modes", served[0]}, {"registration", "D-ABCD"}});
    auto lock = row.locked ? store.Busy(true) : nullptr;
    if (!row.locked) store.makeReadOnly();
    StderrToFile errors(dir / "stderr.txt");
    auto program = StartPolling();
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->context().flags.sqlactive);
    ASSERT_TRUE(AllLive(*program, served));
    const FlightTable& table = program->traffic().core().table;
    auto dbid = [&](const std::string& hex) {
      return table.flights[static_cast<std::size_t>(table.FindFlight(hex))].dbid;
    };
    lock.reset();
    if (row.locked) {  // every aircraft gets its row, found or added
      EXPECT_TRUE(RunUntil([&] {
        return std::all_of(served.begin(), served.end(), [&](const std::string& hex) { return dbid(hex) > 0; });
      }));
      EXPECT_EQ(table.flights[static_cast<std::size_t>(table.FindFlight(served[0]))].registration, "DABCD");
    } else {  // rows are found, none is added
      const std::size_t polls = feed.pageRequests();
      EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() >= polls + 2; }));
      EXPECT_GT(dbid(served[0]), 0);
      EXPECT_EQ(dbid(served[1]), -1);
    }
    QuitProgram(*program, dialogs);
    program.reset();
    EXPECT_EQ(Occurrences(errors.text(), row.said), 1u);
    std::ifstream log(errorLog, std::ios::binary);
    const std::string logged(std::istreambuf_iterator<char>(log), {});
    std::string inLog = row.said;
    inLog.insert(inLog.size() - 1, "\r");  // the log's lines end in CR LF
    EXPECT_EQ(Occurrences(logged, inLog), 1u) << logged;
  }
}

TEST_F(TorvaskAircraftDbTest, WithoutTheFileNothingIsCreated) {
  auto program = StartPolling();
  ASSERT_TRUE(program);
  EXPECT_FALSE(program->context().flags.sqlactive);
  ASSERT_TRUE(AllLive(*program, served));
  const FlightTable& table = program->traffic().core().table;
  EXPECT_EQ(table.flights[static_cast<std::size_t>(table.FindFlight(served[0]))].dbid, 0);
  QuitProgram(*program, dialogs);
  EXPECT_FALSE(fs::exists(dir / "basestation.sqb"));
}

}  // namespace
