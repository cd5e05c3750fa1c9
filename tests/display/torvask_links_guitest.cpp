// The links between the traffic core and the windows, seen in the running
// program against a decoder server on 127.0.0.1: a "No" to the quit question
// leaves the feed and the frames going, the no-position list draws with the
// list colours of radar window 2 on its own background, and the time-outs,
// the slot release time and the home airport keep the values the user gave
// them from tick to tick. The program runs on a clock the test moves, so
// minutes of ageing pass at once.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "drawn_traffic.h"
#include "fixtures/fake_decoder_server.h"
#include "gl/shared_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "test_program.h"
#include "tools/windows/console_window.h"
#include "tools/windows/nopos_window.h"
#include "tools/windows/stack_window.h"
#include "traffic/feed_lines.h"
#include "traffic/settings/control_names.h"
#include "ui/check_list_box.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

// Lets the program run until the condition holds, at most 20 s (ticks come every 2 s).
bool RunUntil(const std::function<bool()>& condition) {
  QElapsedTimer waited;
  waited.start();
  while (!condition() && waited.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

std::string PositionedLine(const std::string& hex, const std::string& callsign) {
  return FeedLine(hex).callsign(callsign).position("50.1", "8.6").altitude("12000").str() + "\n";
}
std::string LineWithoutPosition(const std::string& hex, const std::string& callsign) {
  return FeedLine(hex).callsign(callsign).altitude("12000").str() + "\n";
}

// Answers the quit question only after the program has run on for a while,
// as a user who thinks it over; every other box goes to the script.
class SlowQuitAnswer : public Dialogs {
 public:
  explicit SlowQuitAnswer(ScriptedDialogs& script) : script_(script) {}
  void answerNoWhen(std::function<bool()> condition) { answerWhen_ = std::move(condition); }
  DialogButton messageBox(const MessageBoxRequest& request) override {
    if (request.text == "Quit Skarnel Tavrix edition now?" && answerWhen_) {
      RunUntil(answerWhen_);
      answerWhen_ = nullptr;
      return DialogButton::No;
    }
    return script_.messageBox(request);
  }
  std::optional<fs::path> openFile(const FileDialogRequest& r) override { return script_.openFile(r); }
  std::optional<fs::path> saveFile(const FileDialogRequest& r) override { return script_.saveFile(r); }
  std::optional<ColorValue> chooseColor(ColorValue c) override { return script_.chooseColor(c); }

 private:
  ScriptedDialogs& script_;
  std::function<bool()> answerWhen_;
};

class TorvaskLinksTest : public TorvaskHomeTest {
 protected:
  TorvaskLinksTest() : TorvaskHomeTest("torvask-links") {}
  void TearDown() override {
    if (program) QuitProgram(*program, dialogs);
    program.reset();
  }

  void Start() {
    TorvaskProgramDeps deps = TestProgramDeps(dir, answering, registry);
    deps.clock = &clock;
    program = std::make_unique<TorvaskProgram>(std::move(deps));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
  }

  void WriteSettings(const std::function<void(IniFile&)>& write) {
    IniFile ini(dir / "skarnel.ini");
    write(ini);
    ASSERT_TRUE(ini.save());
  }

  TForm10& List() { return *qobject_cast<TForm10*>(program->app().find(window_names::kNonpos)); }
  // The list line of the aircraft with the callsign (its label).
  std::optional<std::string> ListLineOf(const std::string& callsign) {
    for (const std::string& line : List().lines())
      if (line.substr(8, 12).find(callsign) == 0) return line;
    return std::nullopt;
  }
  bool Listed(const std::string& callsign) { return ListLineOf(callsign).has_value(); }
  int ListedIndex(const std::string& callsign) { return ListLineIndex(*ListLineOf(callsign)); }

  // Lets at least `ticks` whole feed ticks run from now.
  bool RunTicks(std::size_t ticks) {
    const std::size_t until = server.pageRequests() + ticks;
    return RunUntil([&] { return server.pageRequests() >= until; });
  }
  void Advance(int minutes) { clock.advanceMs(std::int64_t(minutes) * 60 * 1000); }

  SlowQuitAnswer answering{dialogs};
  FakeClock clock{DefaultClock().nowUtc()};
  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskLinksTest, NoToTheQuitQuestionLeavesTheFeedAndTheFramesGoing) {
  std::size_t asked = 0;
  QElapsedTimer open;
  // Open over at least two feed intervals, and at least one poll while open.
  answering.answerNoWhen([&] { return open.elapsed() > 4500 && server.pageRequests() > asked; });
  Start();
  TGLForm& radar = *program->radar().window(1);
  LookAtTheTraffic(radar, server, 400, 300);
  ASSERT_TRUE(RunTicks(1));
  int frames = 0;
  QObject counting;  // ends the count with the test body, before the quit in TearDown draws again
  QObject::connect(radar.pnradar, &QOpenGLWidget::frameSwapped, &counting, [&frames] { ++frames; });

  asked = server.pageRequests();
  open.start();
  program->app().form1()->spbquitClick();
  ASSERT_TRUE(program->app().form1()->isVisible()) << "the program goes on";

  const std::size_t polls = server.pageRequests();
  frames = 0;
  EXPECT_TRUE(RunUntil([&] { return server.pageRequests() >= polls + 2 && frames >= 2; }))
      << server.pageRequests() - polls << " polls and " << frames << " frames after the No";
}

// Radar window 2's list colour of an aircraft without position, and a user
// colour whose search text is in its label, on the no-position list's own
// background colour.
TEST_F(TorvaskLinksTest, NoPositionRowsTakeRadarTwoListColoursOnTheListBackground) {
  const ColorValue background = 0x600000;  // dark blue
  const ColorValue user1 = 0x0040FF;       // orange
  WriteSettings([&](IniFile& ini) {
    ini.writeInteger("usercolors", "color1", std::int32_t(background));  // "No-pos-list bkgnd"
    ini.writeInteger("usercolors", "color8", std::int32_t(user1));       // "User1"
  });
  server.setCannedBody(LineWithoutPosition("4CA002", "NOPOS2"));
  Start();
  program->app().form1()->spbnonvislist->click();
  TForm10& list = List();
  list.resize(400, 200);
  ASSERT_TRUE(RunUntil([&] { return Listed("NOPOS2"); }));

  // The pixel of the row farthest from the list's background.
  auto rowInk = [&]() -> std::pair<QColor, QColor> {
    QListView* view = list.lbnopos;
    const std::vector<std::string>& lines = list.lines();
    const auto row = int(std::find(lines.begin(), lines.end(), *ListLineOf("NOPOS2")) - lines.begin());
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    const QImage image = view->viewport()->grab(rect).toImage();
    const QColor base = image.pixelColor(image.width() - 1, image.height() / 2);
    QColor ink = base;
    auto distance = [&](QColor c) {
      return std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
             std::abs(c.blue() - base.blue());
    };
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (distance(image.pixelColor(x, y)) > distance(ink)) ink = image.pixelColor(x, y);
    return {base, ink};
  };
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
           std::abs(a.blue() - b.blue()) < 60;
  };
  const auto [base, activeInk] = rowInk();
  EXPECT_EQ(base.name().toStdString(), "#000060") << "the No-pos-list bkgnd colour";
  const QColor active(0x20, 0xFF, 0x20);
  EXPECT_TRUE(near(activeInk, active)) << activeInk.name().toStdString();

  auto* colors = program->radar().window(2)->findChild<CheckListBox*>(radar_control::cbcolors);
  ASSERT_TRUE(colors);
  colors->setItemText(30, "NOPOS");  // the "User1" line
  colors->setChecked(30, true);
  ASSERT_TRUE(RunTicks(2));
  const QColor userInk = rowInk().second;
  EXPECT_TRUE(near(userInk, QColor(0xFF, 0x40, 0x00))) << userInk.name().toStdString();
}

// "Delete (min)" at 5 as the settings file gives it: an aircraft that is no
// longer served stays for 5 minutes, tick after tick.
TEST_F(TorvaskLinksTest, DeleteTimeOutOfTheRadarWindowHoldsAcrossTicks) {
  WriteSettings([](IniFile& ini) { ini.writeInteger("times", "flightdeleted", 5); });
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  Start();
  auto* combo = program->radar().window(1)->findChild<QComboBox*>("cbflightdelete");
  ASSERT_TRUE(combo);
  ASSERT_EQ(combo->currentText().toStdString(), "5");
  ASSERT_TRUE(RunUntil([&] { return Listed("TEST01"); }));

  server.setMode(FakeDecoderServer::Mode::noData);
  Advance(2);
  ASSERT_TRUE(RunTicks(2));
  EXPECT_TRUE(Listed("TEST01")) << "2 minutes without a line";
  Advance(4);
  ASSERT_TRUE(RunTicks(2));
  EXPECT_FALSE(Listed("TEST01")) << "6 minutes without a line";
}

// [main] deletedtimeout=60: 20 minutes after its drop the aircraft still
// holds its slot, so a new aircraft gets another one.
TEST_F(TorvaskLinksTest, DroppedAircraftKeepsItsSlotForTheSettingsFilesMinutes) {
  WriteSettings([](IniFile& ini) { ini.writeInteger("main", "deletedtimeout", 60); });
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  Start();
  ASSERT_TRUE(RunUntil([&] { return Listed("TEST01"); }));
  const int first = ListedIndex("TEST01");

  server.setMode(FakeDecoderServer::Mode::noData);
  Advance(1);
  ASSERT_TRUE(RunUntil([&] { return !Listed("TEST01"); })) << "dropped after half a minute";
  Advance(20);
  ASSERT_TRUE(RunTicks(2));
  server.setCannedBody(PositionedLine("4CA003", "TEST03"));
  ASSERT_TRUE(RunUntil([&] { return Listed("TEST03"); }));
  EXPECT_NE(ListedIndex("TEST03"), first);
}

// The home airport typed into the ATC console, however many ticks come
// between, is the one that "Q" on a stack list line makes the flight's
// departure airport.
TEST_F(TorvaskLinksTest, HomeAirportOfTheConsoleHoldsAcrossTicks) {
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  Start();
  program->app().form1()->sbatc->click();
  auto* console = qobject_cast<Tfoconsole*>(program->app().find(window_names::kConsole));
  ASSERT_TRUE(console);
  console->edroute->selectAll();
  for (const char c : std::string("fra")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(console->edroute, &key);
  }
  console->close();

  TGLForm& radar = *program->radar().window(1);
  for (const char* name : {"ViewLat", "TargetLat"}) radar.setProperty(name, 50.1);
  for (const char* name : {"ViewLon", "TargetLon"}) radar.setProperty(name, 8.6);
  for (const char* name : {"ViewDist", "TargetDist"}) radar.setProperty(name, 6372.5 + 700);
  radar.show();
  radar.findChild<SpeedButton*>(radar_control::spbstacklist)->click();
  auto* stack = qobject_cast<TForm6*>(program->app().find(window_names::kStack1));
  ASSERT_TRUE(stack && stack->isVisible());
  const StackListModel& lines = program->traffic().core().stackList(1);
  ASSERT_TRUE(RunUntil([&] { return lines.count() > 0 && Listed("TEST01"); }));
  ASSERT_TRUE(RunTicks(2));

  QListView* view = stack->lbstack1;
  const QModelIndex row = view->model()->index(0, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
  QTest::keyClick(stack, Qt::Key_Q);
  ASSERT_TRUE(RunTicks(1));
  EXPECT_EQ(ListLineOf("TEST01")->substr(77), "FRA-") << "the route after the list line's #";
}

}  // namespace
