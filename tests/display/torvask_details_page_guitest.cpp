// The Aircraft Details window of the running display with hostile pages: a
// stylesheet beside the record writes pages that name files the page must
// not load (pictures and style sheets outside its folder, named pipes, an
// endless device) or whose layout as written took seconds or never ended.
// The user opens the window with Ctrl+click on the aircraft's stack list
// line; each page is shown at once (the fill's time is printed), nothing
// from outside the folder is on the screen, the program does not grow, and
// the feed goes on polling.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "drawn_traffic.h"
#include "fixtures/aircraft_db.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/hostile_pages.h"
#include "fixtures/runaway_guard.h"
#include "fixtures/waits_on_pipe.h"
#include "gl/shared_context.h"
#include "test_program.h"
#include "tools/windows/details_window.h"
#include "tools/windows/stack_window.h"
#include "traffic/core/stack_list_model.h"
#include "traffic/settings/control_names.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const bool kPrepared = (PrepareSharedOpenGL(), true);

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsRed(image.pixel(x, y));
  return n;
}

class TorvaskDetailsPageTest : public TorvaskHomeTest {
 protected:
  TorvaskDetailsPageTest() : TorvaskHomeTest("torvask-details-page") {}

  void SetUp() override {
    served = FirstServed();
    store = std::make_unique<TempAircraftDb>(dir / "basestation.sqb");
    store->addRow({{"modes", served}, {"registration", "D-ABCD"}});
    fs::create_directories(userdata);
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(PathToQString(dir / "outside.png"), "PNG"));
    std::ofstream(dir / "outside.css") << "p, td { background-color: #ff0000; color: #ff0000 }";
    std::ofstream(dir / "secret.txt") << "SECRET-OUTSIDE";
    ASSERT_EQ(::mkfifo((userdata / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", userdata / "zero.png");
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    ASSERT_TRUE(program->context().flags.sqlactive);
    PointServerOneAt(*program->app().configWindow(), feed);
    details = qobject_cast<TForm4*>(program->app().find(window_names::kDetails));
    ASSERT_TRUE(details);
    ShowStackList();
  }
  void TearDown() override {
    if (program) QuitProgram(*program, dialogs);
    program.reset();
  }

  std::string FirstServed() const {
    const std::string body = feed.body();
    return body.substr(0, body.find(':'));
  }

  // Radar window 1 looks at the traffic and its "SL" button shows its stack list.
  void ShowStackList() {
    TGLForm& radar = *program->radar().window(1);
    ViewTheTraffic(radar, feed);
    radar.show();
    auto* button = radar.findChild<SpeedButton*>(radar_control::spbstacklist);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    stack = qobject_cast<TForm6*>(program->app().find(window_names::kStack1));
    ASSERT_TRUE(stack && stack->isVisible());
  }

  // The stack list row of the served aircraft, once a frame has listed it
  // as active; -1 when none did.
  int RowOfServed() {
    const FlightTable& table = program->traffic().core().table;
    int found = -1;
    RunUntil([&] {
      QAbstractItemModel* lines = stack->lbstack1->model();
      for (int r = 0; r < lines->rowCount() && found < 0; ++r) {
        const int i = StackLineFlightIndex(lines->index(r, 0).data().toString().toStdString());
        if (i >= 0 && table.flights[std::size_t(i)].hex == served && table.flights[std::size_t(i)].active == 1)
          found = r;
      }
      return found >= 0;
    });
    return found;
  }

  // The user's Ctrl+click on the aircraft's line; the time until the
  // details window has shown its page, in milliseconds.
  qint64 OpenDetailsByCtrlClick() {
    const int row = RowOfServed();
    EXPECT_GE(row, 0) << "the aircraft is not listed";
    if (row < 0) return -1;
    QListView* view = stack->lbstack1;
    view->scrollTo(view->model()->index(row, 0));
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
    return took.elapsed();
  }

  void WriteStylesheet(const std::string& html) {
    std::ofstream(userdata / "basestation.xsl", std::ios::trunc) << hostile_pages::StylesheetWriting(html);
  }

  FakeDecoderServer feed;
  std::string served;
  std::unique_ptr<TempAircraftDb> store;
  const fs::path userdata = dir / "userdata";
  std::unique_ptr<TorvaskProgram> program;
  TForm4* details = nullptr;
  TForm6* stack = nullptr;
};

// Far beyond what a page costs: a fill that waits for a pipe's writer or
// reads an endless device is ended here, and the test with it.
constexpr auto kHangBound = 90s;
constexpr long kGrowthBoundMb = 1024;
// A generous bound on one fill, for a busy machine; what it takes is printed.
constexpr qint64 kFillBoundMs = 10000;

TEST_F(TorvaskDetailsPageTest, HostilePagesShowAtOnceWithNothingFromOutsideAndThePollsGoOn) {
  const std::string outsidePicture = (dir / "outside.png").string();
  const std::string pipe = (userdata / "pipe.png").string();
  std::vector<hostile_pages::Page> pages = {
      {"pictures outside the folder", "<p>outside <img src=\"" + outsidePicture + "\" width=\"40\" height=\"40\">"
                                      "<img src=\"../outside.png\"><img src=\"file://" + outsidePicture + "\"></p>"},
      {"style sheets and backgrounds outside the folder",
       "<html><head><link rel=\"stylesheet\" href=\"" + (dir / "outside.css").string() +
           "\"></head><body background=\"" + outsidePicture + "\"><p>styled</p><table><tr><td background=\"" +
           outsidePicture + "\">cell</td></tr></table></body></html>"},
      {"a named pipe as picture, style sheet and background",
       "<html><head><link rel=\"stylesheet\" href=\"" + pipe + "\"></head><body background=\"" + pipe +
           "\"><p>pipe <img src=\"" + pipe + "\"><img src=\"pipe.png\"></p></body></html>"},
      {"an endless device as picture and style sheet",
       "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\"></head><p>zero <img src=\"/dev/zero\">"
       "<img src=\"zero.png\"><img src=\"" + (userdata / "zero.png").string() + "\"></p></html>"},
  };
  for (hostile_pages::Page& page : hostile_pages::LayoutPages()) pages.push_back(std::move(page));

  for (const hostile_pages::Page& page : pages) {
    SCOPED_TRACE(page.name);
    WriteStylesheet(page.html);
    const std::size_t polls = feed.pageRequests();
    qint64 tookMs = -1;
    {
      RunawayGuard guard(page.name, kHangBound, kGrowthBoundMb);
      WaitBreaker breaker({userdata / "pipe.png"});
      tookMs = OpenDetailsByCtrlClick();
      EXPECT_FALSE(breaker.broke()) << "the page waited for a writer of a pipe";
    }
    std::printf("%-55s shown in %lld ms\n", page.name, static_cast<long long>(tookMs));
    EXPECT_GE(tookMs, 0);
    EXPECT_LT(tookMs, kFillBoundMs);
    ASSERT_TRUE(details->isVisible());
    const QString shown = details->WebBrowser1->toPlainText();
    EXPECT_FALSE(shown.contains("cannot be shown") || shown.contains("too costly")) << shown.left(200).toStdString();
    EXPECT_EQ(RedPixels(details->WebBrowser1->viewport()->grab().toImage()), 0) << "red from outside the folder";
    details->hide();
    // Every fill is short, so between them the feed polls on: a poll
    // after each page that names files and after the last page.
    if (&page - pages.data() < 4 || &page == &pages.back()) {
      EXPECT_TRUE(RunUntil([&] { return feed.pageRequests() > polls; })) << "the polls stopped";
    }
  }
}

}  // namespace
