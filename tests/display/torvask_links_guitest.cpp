// The links between the traffic core and the windows, seen in the running
// program against a decoder server on 127.0.0.1: a "No" to the quit question
// leaves the feed and the frames going, and each setting that changes what
// the program does, changed as a user changes it, does so from tick to tick
// (the time-outs, the slot release time, the home airport, the list and user
// colours, the decoder servers, the label layout, the QNH, the stack boxes).
// The program runs on a clock the test moves, so minutes of ageing pass at
// once; most rows run the feed tick themselves instead of waiting for its
// timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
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
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "radar/frame/label_layout.h"
#include "radar/windows/label_editor.h"
#include "traffic/shell/config_window.h"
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

const ColorValue kNoPosBackground = 0x600000;  // dark blue
const ColorValue kUser1 = 0x0040FF;            // orange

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

  // The rows of the setting table, each with aircraft of its own.
  void QnhSetsTheAltitudeLabels();
  void SecondServerIsPolled();
  void LabelLayoutSetsTheDrawnLabel();
  void HomeAirportHoldsAcrossTicks();
  void InactiveTimeOutHoldsAcrossTicks();
  void DeleteTimeOutHoldsAcrossTicks();
  void DroppedAircraftKeepsItsSlot();
  void NoPositionRowsTakeTheListColours();
  void StackBoxSelectsTheStackList();

  // A feed tick now, as the main window's timer runs it.
  void Tick() { program->app().form1()->Timer1Timer(); }
  bool TickUntil(const std::function<bool()>& condition) {
    for (int tick = 0; tick < 20 && !condition(); ++tick) {
      Tick();
      QApplication::processEvents();
    }
    return condition();
  }
  void AdvanceSeconds(int seconds) { clock.advanceMs(std::int64_t(seconds) * 1000); }
  // Radar window 1 shown over the aircraft of PositionedLine, 700 km up.
  TGLForm& ShowRadarOneOverTheTraffic();
  // A user picking the item of a combo box.
  static void Pick(QComboBox& combo, const QString& item) {
    const int index = combo.findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    combo.setCurrentIndex(index);
    emit combo.activated(index);
  }

  SlowQuitAnswer answering{dialogs};
  FakeClock clock{DefaultClock().nowUtc()};
  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TGLForm& TorvaskLinksTest::ShowRadarOneOverTheTraffic() {
  TGLForm& radar = *program->radar().window(1);
  for (const char* name : {"ViewLat", "TargetLat"}) radar.setProperty(name, 50.1);
  for (const char* name : {"ViewLon", "TargetLon"}) radar.setProperty(name, 8.6);
  for (const char* name : {"ViewDist", "TargetDist"}) radar.setProperty(name, 6372.5 + 700);
  radar.resize(400, 300);
  radar.show();
  return radar;
}

// 3000 ft below the transition altitude: "A030" at 1013 hPa, 280 ft more at
// 1023 hPa typed into the Configuration window.
void TorvaskLinksTest::QnhSetsTheAltitudeLabels() {
  server.setCannedBody(FeedLine("4CA010").callsign("QNH010").position("50.1", "8.6").altitude("3000").str() +
                       "\n");
  auto altitudeLabel = [this] { return ListLineOf("QNH010").value_or(std::string(29, ' ')).substr(25, 4); };
  ASSERT_TRUE(TickUntil([&] { return altitudeLabel() == "A030"; })) << altitudeLabel();
  QLineEdit* hpa = program->app().configWindow()->cbhpa->lineEdit();
  hpa->selectAll();
  QTest::keyClicks(hpa, "1023");
  EXPECT_TRUE(TickUntil([&] { return altitudeLabel() == "A033"; })) << altitudeLabel();
}

// Server 2's row filled in and switched on: it is polled and its aircraft listed.
void TorvaskLinksTest::SecondServerIsPolled() {
  FakeDecoderServer second;
  second.setCannedBody(PositionedLine("4CA020", "SRV020"));
  Tick();
  ASSERT_EQ(second.pageRequests(), 0u);
  TForm11& config = *program->app().configWindow();
  config.edbase1->setText(QString::fromStdString(second.host()));
  config.edport1->setText(QString::number(second.port()));
  config.edserverpw1->setText("qbhoj0");
  config.cbsrv1->click();
  ASSERT_TRUE(config.cbsrv1->isChecked());
  EXPECT_TRUE(TickUntil([&] { return Listed("SRV020"); }));
  EXPECT_GE(second.pageRequests(), 1u);
  config.cbsrv1->click();
}

// Field 0 of the airborne page's first line set to the Mode-S code in the
// label editor: the label drawn in radar window 1 starts with it.
void TorvaskLinksTest::LabelLayoutSetsTheDrawnLabel() {
  server.setCannedBody(PositionedLine("4CA030", "LBL030"));
  TGLForm& radar = ShowRadarOneOverTheTraffic();
  ASSERT_TRUE(TickUntil([&] { return Listed("LBL030"); }));
  auto drawnTextStarting = [&](const std::string& start) {
    RecordingCanvas canvas;
    radar.drawFrame(canvas, radar.pnradar->width(), radar.pnradar->height());
    const std::vector<RecordedText>& texts = canvas.frame().texts;
    return std::any_of(texts.begin(), texts.end(),
                       [&](const RecordedText& t) { return t.text.starts_with(start); });
  };
  ASSERT_TRUE(drawnTextStarting("LBL030"));
  ASSERT_FALSE(drawnTextStarting("4CA030"));
  auto* editor = qobject_cast<Tlabeleditor*>(program->app().find(window_names::kLabelEditor));
  ASSERT_TRUE(editor);
  const int shown = editor->fieldCombos[0]->currentIndex();
  editor->fieldCombos[0]->setCurrentIndex(radar_frame::kFieldModeS);
  emit editor->fieldCombos[0]->activated(radar_frame::kFieldModeS);
  Tick();
  EXPECT_TRUE(drawnTextStarting("4CA030"));
  editor->fieldCombos[0]->setCurrentIndex(shown);
  emit editor->fieldCombos[0]->activated(shown);
  radar.hide();
}

// The home airport typed into the ATC console, however many ticks come
// between, is the one that "Q" on a stack list line makes the flight's
// departure airport.
void TorvaskLinksTest::HomeAirportHoldsAcrossTicks() {
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  program->app().form1()->sbatc->click();
  auto* console = qobject_cast<Tfoconsole*>(program->app().find(window_names::kConsole));
  ASSERT_TRUE(console);
  console->edroute->selectAll();
  for (const char c : std::string("fra")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(console->edroute, &key);
  }
  console->close();

  TGLForm& radar = ShowRadarOneOverTheTraffic();
  radar.findChild<SpeedButton*>(radar_control::spbstacklist)->click();
  auto* stack = qobject_cast<TForm6*>(program->app().find(window_names::kStack1));
  ASSERT_TRUE(stack && stack->isVisible());
  const StackListModel& lines = program->traffic().core().stackList(1);
  ASSERT_TRUE(RunUntil([&] { return lines.count() > 0 && Listed("TEST01"); }));
  ASSERT_TRUE(RunTicks(2));

  QListView* view = stack->lbstack1;
  const QModelIndexList rows = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                     "TEST01", 1, Qt::MatchContains);
  ASSERT_EQ(rows.size(), 1);
  const QModelIndex row = rows.front();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(row).center());
  QTest::keyClick(stack, Qt::Key_Q);
  Tick();
  EXPECT_EQ(ListLineOf("TEST01")->substr(77), "FRA-") << "the route after the list line's #";
  radar.findChild<SpeedButton*>(radar_control::spbstacklist)->click();
  radar.hide();
}

// "Inactive (s)" at 60 (and "Delete (min)" at 5): half a minute without a
// line the aircraft is still active ("*"), after 70 s inactive ("?").
void TorvaskLinksTest::InactiveTimeOutHoldsAcrossTicks() {
  TGLForm& radar = *program->radar().window(1);
  Pick(*radar.findChild<QComboBox*>("cbflightinactive"), "60");
  Pick(*radar.findChild<QComboBox*>("cbflightdelete"), "5");
  server.setCannedBody(PositionedLine("4CA040", "INA040"));
  auto activity = [this] { return ListLineOf("INA040").value_or(std::string(21, ' ')).at(20); };
  ASSERT_TRUE(TickUntil([&] { return activity() == '*'; }));
  server.setMode(FakeDecoderServer::Mode::noData);
  AdvanceSeconds(30);
  Tick();
  Tick();
  EXPECT_EQ(activity(), '*') << "30 s without a line";
  AdvanceSeconds(40);
  Tick();
  Tick();
  EXPECT_EQ(activity(), '?') << "70 s without a line";
}

// "Delete (min)" at 5 as the settings file gives it: an aircraft that is no
// longer served stays for 5 minutes, tick after tick.
void TorvaskLinksTest::DeleteTimeOutHoldsAcrossTicks() {
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  auto* combo = program->radar().window(1)->findChild<QComboBox*>("cbflightdelete");
  ASSERT_TRUE(combo);
  ASSERT_EQ(combo->currentText().toStdString(), "5");
  ASSERT_TRUE(TickUntil([&] { return Listed("TEST01"); }));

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
void TorvaskLinksTest::DroppedAircraftKeepsItsSlot() {
  server.setCannedBody(PositionedLine("4CA001", "TEST01"));
  ASSERT_TRUE(TickUntil([&] { return Listed("TEST01"); }));
  const int first = ListedIndex("TEST01");

  server.setMode(FakeDecoderServer::Mode::noData);
  Advance(1);
  ASSERT_TRUE(TickUntil([&] { return !Listed("TEST01"); })) << "dropped after half a minute";
  Advance(20);
  ASSERT_TRUE(RunTicks(2));
  server.setCannedBody(PositionedLine("4CA003", "TEST03"));
  ASSERT_TRUE(TickUntil([&] { return Listed("TEST03"); }));
  EXPECT_NE(ListedIndex("TEST03"), first);
}

// Radar window 2's list colour of an aircraft without position, and a user
// colour whose search text is in its label, on the no-position list's own
// background colour.
void TorvaskLinksTest::NoPositionRowsTakeTheListColours() {
  server.setCannedBody(LineWithoutPosition("4CA002", "NOPOS2"));
  program->app().form1()->spbnonvislist->click();
  TForm10& list = List();
  list.resize(400, 200);
  ASSERT_TRUE(TickUntil([&] { return Listed("NOPOS2"); }));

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
  Tick();
  Tick();
  const QColor userInk = rowInk().second;
  EXPECT_TRUE(near(userInk, QColor(0xFF, 0x40, 0x00))) << userInk.name().toStdString();
}

// Stack box 1 named and bounded around 50.1 N 8.6 E: radar window 1's stack
// list holds the aircraft inside it, not the one north of it.
void TorvaskLinksTest::StackBoxSelectsTheStackList() {
  server.setCannedBody(PositionedLine("4CA050", "INBOX5") +
                       FeedLine("4CA051").callsign("NORTH5").position("50.6", "8.6").altitude("12000").str() +
                       "\n");
  TGLForm& radar = ShowRadarOneOverTheTraffic();
  radar.findChild<SpeedButton*>(radar_control::spbstacklist)->click();
  auto* stack = qobject_cast<TForm6*>(program->app().find(window_names::kStack1));
  ASSERT_TRUE(stack && stack->isVisible());
  auto shownLines = [&] {
    std::string shown;
    QAbstractItemModel* model = stack->lbstack1->model();
    for (int row = 0; row < model->rowCount(); ++row)
      shown += model->index(row, 0).data().toString().toStdString() + "\n";
    return shown;
  };
  ASSERT_TRUE(TickUntil([&] { return Listed("INBOX5") && Listed("NORTH5"); }));
  ASSERT_TRUE(RunUntil([&] { return shownLines().find("INBOX5") != std::string::npos; }))
      << shownLines();
  EXPECT_EQ(shownLines().find("NORTH5"), std::string::npos) << shownLines();
}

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
  QObject::connect(radar.pnradar, &RadarPanel::frameSwapped, &counting, [&frames] { ++frames; });

  asked = server.pageRequests();
  open.start();
  program->app().form1()->spbquitClick();
  ASSERT_TRUE(program->app().form1()->isVisible()) << "the program goes on";

  const std::size_t polls = server.pageRequests();
  frames = 0;
  EXPECT_TRUE(RunUntil([&] { return server.pageRequests() >= polls + 2 && frames >= 2; }))
      << server.pageRequests() - polls << " polls and " << frames << " frames after the No";
}

// One row per setting that changes what the running program does: the way
// a user changes it (a window control, in one run that the rows share, or
// the settings file and a start) and what the program does after it, seen
// in a list line, a list row's pixels, a drawn label, a stack list line or a
// poll at a decoder server.
TEST_F(TorvaskLinksTest, EachSettingChangesWhatTheProgramDoes) {
  const struct {
    const char* setting;
    std::function<void(IniFile&)> file;  // none: changed in a window of the shared run
    std::function<void()> changeAndObserve;
  } rows[] = {
      {"QNH (Configuration window)", {}, [this] { QnhSetsTheAltitudeLabels(); }},
      {"decoder server 2 (Configuration window)", {}, [this] { SecondServerIsPolled(); }},
      {"label layout (label editor)", {}, [this] { LabelLayoutSetsTheDrawnLabel(); }},
      {"home airport (ATC console)", {}, [this] { HomeAirportHoldsAcrossTicks(); }},
      {"Inactive (s) (radar window 1)", {}, [this] { InactiveTimeOutHoldsAcrossTicks(); }},
      {"[times] flightdeleted", [](IniFile& ini) { ini.writeInteger("times", "flightdeleted", 5); },
       [this] { DeleteTimeOutHoldsAcrossTicks(); }},
      {"[main] deletedtimeout", [](IniFile& ini) { ini.writeInteger("main", "deletedtimeout", 60); },
       [this] { DroppedAircraftKeepsItsSlot(); }},
      {"[usercolors] No-pos-list bkgnd, User1; list colours of radar window 2",
       [](IniFile& ini) {
         ini.writeInteger("usercolors", "color1", std::int32_t(kNoPosBackground));
         ini.writeInteger("usercolors", "color8", std::int32_t(kUser1));
       },
       [this] { NoPositionRowsTakeTheListColours(); }},
      {"[position] stack box 1 of radar window 1",
       [](IniFile& ini) {
         ini.writeString("position", "1box1", "EDDF");
         for (const auto& [key, value] :
              {std::pair{"1xxn1", "50.3"}, {"1xxs1", "49.9"}, {"1yye1", "8.8"}, {"1yyw1", "8.4"}})
           ini.writeString("position", key, value);
       },
       [this] { StackBoxSelectsTheStackList(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setting);
    if (row.file || !program) {
      if (program) QuitProgram(*program, dialogs);
      program.reset();
      fs::remove(dir / "skarnel.ini");
      if (row.file) WriteSettings(row.file);
      Start();
    }
    row.changeAndObserve();
    if (row.file) {
      QuitProgram(*program, dialogs);
      program.reset();
    }
  }
}

}  // namespace
