// The control window: the route fetch on its timer with the flight status
// log, the renewal of alphaid.txt against a local HTTP server, the PRT
// report, the pages of [process] radars and the small handlers.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fixtures/http_test_server.h"
#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "tools/core/alphaid.h"
#include "tools/windows/control_window.h"
#include "traffic/shell/app_context.h"

using namespace torvask;
namespace fs = std::filesystem;

namespace {

// Two usable rows between a heading and an "end" row, neither of which may reach the list. The
// empty first cell of a row becomes the leading tab in "\tAAL\tAmerican". One row has a class and
// one has none, so both forms must be read.
const char* const kCodesPage =
    "<table class='acarsgreen'>"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>Code</td></tr>\n"
    "<tr class='odd'><td class='acarsgreen'></td><td class='acarsgreen'>AAL</td>"
    "<td class='acarsgreen'>American</td></tr>\n"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>DLH</td>"
    "<td class='acarsgreen'>Lufthansa</td></tr>\n"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>end</td></tr>\n</table>";

// The result of the read is ignored, so a log that has not been written yet simply reads as empty
// text.
std::string FileText(const fs::path& file) {
  std::string text;
  ReadWholeFile(file, text);
  return text;
}

// The clock stands at 1797500821 seconds, which is 2026-12-17 09:47:01 UTC, so log lines can be
// compared whole. dir and clock are declared before routes because routes is constructed from
// them.
class ControlWindowTest : public ::testing::Test {
 protected:
  ControlWindowTest()
      : dir(MakeTempFolder("control-window")),
        clock(Clock::TimePoint(std::chrono::seconds(1797500821))),
        routes(dir, clock) {
    // Both folders must exist before a test starts: the logs and PRT files go into the first, and
    // alphaid.txt is kept in the second.
    fs::create_directories(dir / "skarnel-logs");
    fs::create_directories(dir / "skarnel-routes");
  }

  // A separate step and not part of the constructor, because the window reads alphaid.txt when it
  // is created and a test may want to write that file first. The window points into this fixture
  // and must not outlive it.
  std::unique_ptr<Tfodb> Make() {
    ControlWindowEnv env;
    env.programFolder = dir;
    env.flags = &ctx.flags;
    env.table = &table;
    env.routes = &routes;
    env.http = &http;
    env.dialogs = &dialogs;
    env.clock = &clock;
    env.dateFormat = [] { return std::string("yyyy-mm-dd"); };
    env.processMessages = [this] { ++messageRounds; };
    env.forwardKey = [this](QKeyEvent* e) { keys.push_back(e->key()); };
    env.bstfileClick = [this](QObject* sender) { bstSenders.push_back(sender); };
    env.closed = [this] { ++closed; };
    return std::make_unique<Tfodb>(std::move(env));
  }

  // Makes a slot count as a received aircraft with a position. Untouched slots are passed over, so
  // a test sees just the aircraft it set up.
  void Live(int i, const std::string& hex, const std::string& label) {
    Tflight& f = table.flights[std::size_t(i)];
    f.dropped = false;
    f.nopos = false;
    f.hex = hex;
    f.label = label;
  }

  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const std::string text = FileText(dir / "skarnel-logs" / "flightstats.log");
    // Only text closed by CRLF counts as a line: "a\r\nb" gives "a" alone. Each search starts two
    // characters after the last end, past the CR and LF.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }

  fs::path dir;
  FakeClock clock;
  AppContext ctx;
  FlightTable table;
  RouteBook routes;
  CurlHttpClient http;
  // Answers are queued before the action that asks for them, since the dialog is answered during
  // the click. A complaint from the script becomes a test failure.
  ScriptedDialogs dialogs{[](const std::string& m) { ADD_FAILURE() << m; }};
  int messageRounds = 0;
  std::vector<int> keys;
  std::vector<QObject*> bstSenders;
  int closed = 0;
};

// Each tick handles at most one aircraft, in table order. The interval goes from 90000 to 45000 ms
// while there is work, and to 15000 ms once no aircraft is left. The handler is called directly,
// so no real time passes.
TEST_F(ControlWindowTest, RouteFetchLogsEachAircraftOnceThenPauses) {
  Live(2, "3C0001", "DLH123");
  Live(5, "3C0002", "&DLH9");  // never tried
  Live(9, "3C0003", "BAW45");
  auto w = Make();
  EXPECT_FALSE(w->fstatstimer->isActive());
  w->StartRouteFetchTimer();
  EXPECT_EQ(w->fstatstimer->interval(), 90000);

  w->fstatstimerTimer();
  EXPECT_EQ(w->fstatstimer->interval(), 90000) << "\"Auto fetch\" off: nothing changes";
  EXPECT_TRUE(w->fstatstimer->isActive());
  EXPECT_TRUE(LogLines().empty());

  w->cbautopop->setChecked(true);
  w->fstatstimerTimer();
  EXPECT_EQ(w->fstatstimer->interval(), 45000);
  w->fstatstimerTimer();
  EXPECT_EQ(w->fstatstimer->interval(), 45000);
  w->fstatstimerTimer();
  EXPECT_EQ(w->fstatstimer->interval(), 15000) << "none left: a pause before the next round";
  EXPECT_TRUE(w->fstatstimer->isActive());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "2026-12-17 09:47:01 - Flight resolution failed on: DLH123 - ",
                            "2026-12-17 09:47:01 - Flight resolution failed on: BAW45 - "}));
  // The label starting with "&" is skipped without being marked as fetched.
  EXPECT_FALSE(table.flights[5].routefetched);
  // Messages are processed once per aircraft tried, so two rounds match the two log lines; the
  // idle ticks add none.
  EXPECT_EQ(messageRounds, 2);
  EXPECT_FALSE(ctx.flags.lookupbusy);
}

// The button fetches the page, turns its table into tab-separated lines and then asks. Only "Yes"
// writes the file and fills the list. The file ends each line with CRLF, while the text box shows
// no final line end.
TEST_F(ControlWindowTest, RenewSavesTheCodeListAfterYes) {
  HttpTestServer server;
  server.handle("/acars_translations.html", [](const auto&, auto& res) {
    res.set_content(kCodesPage, "text/html");
  });
  // The variable sends the request to the local server and must stay set until the click is over.
  ScopedEnv env(kAlphaIdServerVariable, server.hostPort());
  auto w = Make();
  dialogs.answerMessage(DialogButton::Yes);
  w->Button4->click();
  EXPECT_EQ(FileText(dir / "skarnel-routes" / "alphaid.txt"),
            "\tAAL\tAmerican\r\n\tDLH\tLufthansa\r\n");
  EXPECT_EQ(w->translation->toPlainText(), "\tAAL\tAmerican\n\tDLH\tLufthansa");
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].message.text, "Update completed. Save and activate data?.");
  EXPECT_EQ(dialogs.calls()[0].message.caption, "alphaid.txt");
  EXPECT_EQ(server.requests().at(0).header("Accept"), "text/html, */*");

  // "No" keeps the file and the list as they are.
  server.handle("/acars_translations.html", [](const auto&, auto& res) {
    std::string page = kCodesPage;
    // The second page differs in one code, so a save in spite of "No" would show up in the file.
    page.replace(page.find("DLH"), 3, "SWR");
    res.set_content(page, "text/html");
  });
  dialogs.answerMessage(DialogButton::No);
  w->Button4->click();
  EXPECT_EQ(FileText(dir / "skarnel-routes" / "alphaid.txt"),
            "\tAAL\tAmerican\r\n\tDLH\tLufthansa\r\n");
}

// Whatever goes wrong, the user sees the same message and both the file and the shown list keep
// their old content. The three cases fail at different points: in the page, in the connection and
// in the server name.
TEST_F(ControlWindowTest, RenewFailuresKeepTheOldList) {
  ASSERT_TRUE(WriteFileAtomically(dir / "skarnel-routes" / "alphaid.txt", "\tOLD\tList\r\n"));
  HttpTestServer server;
  server.handle("/acars_translations.html", [](const auto&, auto& res) {
    res.set_content("<html>maintenance</html>", "text/html");
  });
  auto w = Make();
  EXPECT_EQ(w->translation->toPlainText(), "\tOLD\tList") << "read at creation";
  struct Case {
    const char* name;
    std::string server;
  };
  const Case cases[] = {{"page without the table", server.hostPort()},
                        {"nobody listening", "127.0.0.1:" + std::to_string(ClosedLocalPort())},
                        {"not a server name", "127.0.0.1/x"}};
  for (const Case& c : cases) {
    // Set after the window was made, which works because the server is looked up at each click and
    // not at creation.
    ScopedEnv env(kAlphaIdServerVariable, c.server);
    dialogs.answerMessage(DialogButton::Ok);
    w->Button4->click();
    // Checked first because back() on an empty list of calls is undefined.
    ASSERT_FALSE(dialogs.calls().empty()) << c.name;
    EXPECT_EQ(dialogs.calls().back().message.text, "Update failed.") << c.name;
    EXPECT_EQ(dialogs.calls().back().message.caption, "alphaid.txt") << c.name;
    EXPECT_EQ(FileText(dir / "skarnel-routes" / "alphaid.txt"), "\tOLD\tList\r\n") << c.name;
    EXPECT_EQ(w->translation->toPlainText(), "\tOLD\tList") << c.name;
  }
}

// The index into prthistogram is the PRT less 2000, so entry 500 is reported as 2500. The first
// number of a pair is the hits.
TEST_F(ControlWindowTest, PrtReport) {
  auto w = Make();
  EXPECT_EQ(w->TrackBar1->minimum(), 1);
  EXPECT_EQ(w->TrackBar1->maximum(), 20);
  w->prthistogram[500] = {19, 3};
  w->burpt->click();
  // A maximum of 19 hits updates the label but gives no report and no file.
  EXPECT_EQ(w->Label48->text(), "Max hits: 19");
  EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
  EXPECT_FALSE(fs::exists(dir / "skarnel-logs" / "prt.csv"));

  w->prthistogram[0] = {11, 7};
  w->prthistogram[1003] = {100, 45};
  w->prthistogram[10099] = {10, 2};
  // The bar is a percentage of the maximum, here 10% of 100 hits. The entry with 11 hits is
  // listed, and the one with exactly 10 is not.
  w->TrackBar1->setValue(10);
  w->burpt->click();
  EXPECT_EQ(w->Label48->text(), "Max hits: 100");
  // The three boxes hold the same entries, ordered by PRT, by hits and by the second number. The
  // leading column has a fixed width with zeros in front, so sorting as text gives the numeric
  // order: 00019 comes before 00100.
  EXPECT_EQ(w->Memo1->toPlainText(), "2000 00011 7\n2500 00019 3\n3003 00100 45");
  EXPECT_EQ(w->memo2->toPlainText(), "00011 2000 7\n00019 2500 3\n00100 3003 45");
  EXPECT_EQ(w->memo3->toPlainText(), "003 2500 19\n007 2000 11\n045 3003 100");
  // The first file follows the PRT order without the padding, and the second repeats memo3 line by
  // line.
  EXPECT_EQ(FileText(dir / "skarnel-logs" / "prt.csv"), "2000;11;7\r\n2500;19;3\r\n3003;100;45\r\n");
  EXPECT_EQ(FileText(dir / "skarnel-logs" / "prt-lsa.txt"),
            "003 2500 19\r\n007 2000 11\r\n045 3003 100\r\n");

  w->TrackBar1->setValue(15);
  EXPECT_EQ(w->Label49->text(), "Min hits: 15%");
}

// Switching the page off disables its tab, so selecting it in code leaves page 0 in front.
// Switching it on also brings it to the front.
TEST_F(ControlWindowTest, RadarsPageAndCaption) {
  auto w = Make();
  w->setRadarsPage(false);
  EXPECT_EQ(w->windowTitle(), "BST and TCP control");
  EXPECT_EQ(w->TabbedNotebook1->currentIndex(), 0);
  EXPECT_FALSE(w->TabbedNotebook1->isTabEnabled(1)) << "the Radars page is refused";
  w->TabbedNotebook1->setCurrentIndex(1);
  EXPECT_EQ(w->TabbedNotebook1->currentIndex(), 0);
  // Set by name through Qt's property system. The name must match the declared property, or Qt
  // would only attach a new dynamic one and the page would stay off.
  w->setProperty("RadarsPage", true);
  EXPECT_EQ(w->windowTitle(), "BST and TCP and Radar control");
  EXPECT_EQ(w->TabbedNotebook1->currentIndex(), 1);
}

TEST_F(ControlWindowTest, SmallHandlers) {
  Live(3, "3C0001", "DLH123");
  Live(8, "3C0002", "BAW45");
  auto w = Make();
  w->Updatelist1->trigger();
  // The list takes the hex codes of the two live aircraft in table order; the count is checked
  // before the second entry is read.
  ASSERT_EQ(w->edaircraft->count(), 2);
  EXPECT_EQ(w->edaircraft->itemText(1), "3C0002");

  w->cbclock->setItemIndex(1);
  // The handler is called by hand after the index is set; the second entry stands for a 20 MHz
  // clock.
  w->cbclockChange();
  EXPECT_EQ(w->rxclockmhz, 20.0);

  w->lbssr[1]->addItems({"53.5", "10", "53.7", "10.2"});
  w->clearSite[1]->click();
  EXPECT_EQ(w->lbssr[1]->count(), 0);

  dialogs.answerColor(0x00FF00);
  // The dialog opens with 255 as its starting colour, and the chosen colour goes to the panel.
  w->pnplotcolorClick();
  EXPECT_EQ(w->pnplotcolor->color(), 0x00FF00u);
  EXPECT_EQ(dialogs.calls().back().initialColor, 255u);

  dialogs.answerMessage(DialogButton::Yes);
  w->Button2->click();
  EXPECT_EQ(dialogs.calls().back().message.text, "Are you sure to delete the plot file?");

  w->spbbstfile->click();
  // The click is passed on with the button itself as sender, so the receiver can tell where it
  // came from.
  EXPECT_EQ(bstSenders, std::vector<QObject*>{w->spbbstfile});
  EXPECT_TRUE(w->spbbstfile->pushedDown());

  w->RichEdit1->setPlainText("line");
  w->BitBtn7->click();
  EXPECT_TRUE(w->RichEdit1->toPlainText().isEmpty());

  // Shown first, so that the later check for a hidden window proves that Button1 closed it.
  w->show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(w.get(), &key);
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_F1});
  w->Button1->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(closed, 1);
}

}  // namespace
