// The flight lists of the running display against the fake decoder server:
// the no-position list window the "NP" button shows, the no-position log
// started from the control window's button, the stack lists that the radar
// windows' buttons show and their frames fill, and how the lines read on
// the lists' backgrounds.
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "drawn_traffic.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "support/colour_contrast.h"
#include "test_program.h"
#include "tools/core/list_line_pieces.h"
#include "tools/windows/console_window.h"
#include "tools/windows/details_window.h"
#include "tools/windows/nopos_window.h"
#include "tools/windows/stack_window.h"
#include "traffic/settings/control_names.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

std::set<std::string> IndexesOf(const std::vector<std::string>& lines, const FlightTable& table) {
  std::set<std::string> hexes;
  for (const std::string& line : lines) hexes.insert(table.flights[std::size_t(ListLineIndex(line))].hex);
  return hexes;
}

std::vector<std::string> FileLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a log line: quoted, separated by commas.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size() && line[at] == '"') {
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    fields.push_back(line.substr(at + 1, end - at - 1));
    at = end + 2;  // past the closing quote and the comma
  }
  return fields;
}

Rgb8 Rgb8Of(QRgb pixel) { return {qRed(pixel), qGreen(pixel), qBlue(pixel)}; }

// Every line begins with the aircraft's id (the no-position list puts a
// degree sign or a blank before it), so a line whose ink begins later has
// lost its id.
constexpr int kIdStartsBefore = 3 * kListCharAdvance;
// Fewer ink pixels make a mark (an apostrophe, a dot), not a word.
constexpr int kWordPixels = 10;

// How one painted row of a list reads: its most common colour is the
// background, every other pixel ink. Glyphs are smoothed at their edges, so
// each run of inked columns (a word, roughly) counts with its strongest
// pixel, where a stroke covers the whole pixel in the text's own colour.
struct RowInk {
  int firstInkX = -1;              // -1 without ink
  double weakestWordContrast = 0;  // 0 without a word
};

RowInk InkOf(const QImage& row) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < row.height(); ++y)
    for (int x = 0; x < row.width(); ++x) ++counts[row.pixel(x, y)];
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  RowInk ink;
  int wordPixels = 0;
  double word = 0;  // the strongest contrast of the word being read
  const auto endWord = [&] {
    if (wordPixels >= kWordPixels)
      ink.weakestWordContrast = ink.weakestWordContrast == 0 ? word : std::min(ink.weakestWordContrast, word);
    wordPixels = 0;
    word = 0;
  };
  for (int x = 0; x < row.width(); ++x) {
    int inked = 0;
    for (int y = 0; y < row.height(); ++y) {
      const QRgb pixel = row.pixel(x, y);
      if (pixel == background) continue;
      ++inked;
      word = std::max(word, ContrastRatio(Rgb8Of(pixel), Rgb8Of(background)));
    }
    wordPixels += inked;
    if (inked > 0 && ink.firstInkX < 0) ink.firstInkX = x;
    if (inked == 0) endWord();
  }
  endWord();
  return ink;
}

// Every row of the view, scrolled into sight and read from its pixels.
std::vector<RowInk> RowsInk(QListView& view) {
  std::vector<RowInk> rows;
  for (int r = 0; r < view.model()->rowCount(); ++r) {
    const QModelIndex index = view.model()->index(r, 0);
    view.scrollTo(index);
    rows.push_back(InkOf(view.viewport()->grab(view.visualRect(index)).toImage()));
  }
  return rows;
}

class TorvaskListsTest : public TorvaskHomeTest {
 protected:
  TorvaskListsTest() : TorvaskHomeTest("torvask-lists") {}
  void SetUp() override {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
    for (const auto& a : server.scenario().stateAt(0)) {
      all.insert(a.hex);
      if (!a.hasPosition) withoutPosition.insert(a.hex);
    }
    ASSERT_FALSE(withoutPosition.empty());
  }
  void TearDown() override {
    if (program) {
      QuitProgram(*program, dialogs);
    }
    program.reset();
  }
  TForm10& List() { return *qobject_cast<TForm10*>(program->app().find(window_names::kNonpos)); }
  const FlightTable& Table() { return program->traffic().core().table; }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
  std::set<std::string> all, withoutPosition;
};

TEST_F(TorvaskListsTest, NpShowsEveryAircraftAndPosUpOnlyThoseWithoutPosition) {
  program->app().form1()->spbnonvislist->click();
  TForm10& list = List();
  ASSERT_TRUE(list.isVisible());
  ASSERT_TRUE(list.spbnopos->pushedDown()) << "[control] showall is on by default";
  ASSERT_TRUE(RunUntil([&] { return IndexesOf(list.lines(), Table()) == all; }));
  EXPECT_EQ(list.windowTitle().toStdString(), std::to_string(all.size()) + " flights");

  list.spbnopos->click();
  ASSERT_TRUE(RunUntil([&] { return IndexesOf(list.lines(), Table()) == withoutPosition; }));
  EXPECT_EQ(list.windowTitle().toStdString(),
            std::to_string(withoutPosition.size()) + " no position flights");
}

// With a fresh settings folder the lines of every kind of aircraft
// (climbing, descending, level, without position) stand out from the
// background of the no-position list and of the console lists, which
// take its colours; the console's lists stay empty in the running program,
// so the no-position list's lines go into one of them.
TEST_F(TorvaskListsTest, EveryLineReadsOnTheListBackgroundWithTheDefaultColours) {
  program->app().form1()->spbnonvislist->click();
  TForm10& list = List();
  ASSERT_TRUE(list.spbnopos->pushedDown()) << "aircraft with a position are listed too";
  ASSERT_TRUE(RunUntil([&] { return IndexesOf(list.lines(), Table()) == all; }));
  program->app().form1()->sbatc->click();
  auto* console = qobject_cast<Tfoconsole*>(program->app().find(window_names::kConsole));
  ASSERT_TRUE(console && console->isVisible());
  ASSERT_TRUE(RunUntil([&] { return console->lblocal->viewport()->height() > 0; }));
  console->setLines(console->lblocal, list.lines());
  console->lblocal->doItemsLayout();

  const struct {
    const char* name;
    QListView* view;
  } lists[] = {{"no-position list", list.lbnopos}, {"console departures", console->lblocal}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    const std::vector<RowInk> rows = RowsInk(*l.view);
    ASSERT_EQ(rows.size(), all.size());
    std::string unreadable;
    double weakest = 21;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      weakest = std::min(weakest, rows[r].weakestWordContrast);
      if (rows[r].firstInkX < 0) unreadable += " " + std::to_string(r) + " (blank)";
      else if (rows[r].firstInkX > kIdStartsBefore)
        unreadable += " " + std::to_string(r) + " (no id)";
      else if (rows[r].weakestWordContrast < kReadableContrast)
        unreadable += " " + std::to_string(r) + " (" + std::to_string(rows[r].weakestWordContrast) + ":1)";
    }
    EXPECT_TRUE(unreadable.empty()) << "rows that do not read:" << unreadable;
    std::printf("%s: %zu lines, weakest contrast %.2f:1\n", l.name, rows.size(), weakest);
  }
}

TEST_F(TorvaskListsTest, LogStartedFromTheControlWindowGetsALinePerAircraftWithoutPosition) {
  QWidget* control = program->app().find(window_names::kControl);
  ASSERT_TRUE(control);
  auto* save = control->findChild<QCheckBox*>(log_control::cbsavenopos);
  auto* button = control->findChild<SpeedButton*>(log_control::spbbstfile);
  auto* lamp = control->findChild<QWidget*>("pnbst");
  ASSERT_TRUE(save && button && lamp);
  save->setChecked(true);
  const fs::path bst = dir / "skarnel-bst" / "run.bst";
  dialogs.answerSave(bst);
  button->click();
  ASSERT_TRUE(button->pushedDown());
  const fs::path log = dir / "skarnel-bst" / "nopos" / "np-run.bst";
  ASSERT_TRUE(fs::exists(log));
  EXPECT_EQ(lamp->palette().color(QPalette::Window), QColor(0, 255, 0)) << "lime while the log is open";

  ASSERT_TRUE(RunUntil([&] { return FileLines(log).size() >= withoutPosition.size(); }));
  const std::vector<std::string> lines = FileLines(log);
  EXPECT_EQ(lines.size() % withoutPosition.size(), 0u) << "whole passes only";
  std::set<std::string> logged;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = Fields(line);
    ASSERT_EQ(fields.size(), 12u) << line;
    logged.insert(fields[2]);
  }
  EXPECT_EQ(logged, withoutPosition);
}

// Each radar window's stack list reaches its own stack window.
TEST_F(TorvaskListsTest, StackWindowsShowTheirRadarWindowsLists) {
  for (int tag : {1, 2}) {
    StackListModel& list = program->traffic().core().stackList(tag);
    list.beginUpdate();
    for (int i = 0; i < tag + 1; ++i) list.add("line     @" + std::to_string(i));
    list.restoreView();
    list.setCaption(std::to_string(tag + 1) + " stack flights #" + std::to_string(tag));
    list.endUpdate();
  }
  auto* form6 = qobject_cast<TForm6*>(program->app().find(window_names::kStack1));
  auto* form61 = qobject_cast<TForm6*>(program->app().find(window_names::kStack2));
  ASSERT_TRUE(form6 && form61);
  EXPECT_EQ(form6->Tag, 1);
  EXPECT_EQ(form61->Tag, 2);
  EXPECT_EQ(form6->windowTitle().toStdString(), "2 stack flights #1");
  EXPECT_EQ(form61->windowTitle().toStdString(), "3 stack flights #2");
}

// Each radar window's "SL" button, clicked on its tool bar, shows that
// window's stack list, which its frames fill; a Ctrl+click on a line opens
// the aircraft's details, and closing the list pulls the button up.
TEST_F(TorvaskListsTest, SlButtonShowsTheWindowsStackListAndCtrlClickOpensTheDetails) {
  auto* details = qobject_cast<TForm4*>(program->app().find(window_names::kDetails));
  ASSERT_TRUE(details);
  for (int tag : {1, 2}) {
    SCOPED_TRACE("radar window " + std::to_string(tag));
    TGLForm& radar = *program->radar().window(tag);
    ViewTheTraffic(radar, server);
    radar.show();
    auto* button = radar.findChild<SpeedButton*>(radar_control::spbstacklist);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible()) << "on the tool bar a user sees";
    EXPECT_EQ(button->text().toStdString(), "SL");
    EXPECT_EQ(button->toolTip().toStdString(), "Show/hide stack list");
    EXPECT_TRUE(radar.pncp->rect().contains(button->geometry()));
    auto* stack = qobject_cast<TForm6*>(
        program->app().find(tag == 1 ? window_names::kStack1 : window_names::kStack2));
    ASSERT_TRUE(stack);
    ASSERT_FALSE(stack->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(stack->isVisible());

    QListView* view = stack->lbstack1;
    ASSERT_TRUE(RunUntil([&] { return view->model()->rowCount() > 0; }));
    const StackListModel& lines = program->traffic().core().stackList(tag);
    EXPECT_EQ(stack->windowTitle().toStdString(),
              std::to_string(lines.count()) + " stack flights #" + std::to_string(tag));
    int row = 0;
    auto flightOf = [&](int r) -> const Tflight& {
      const std::string line = view->model()->index(r, 0).data().toString().toStdString();
      return Table().flights[std::size_t(StackLineFlightIndex(line))];
    };
    while (row < view->model()->rowCount() && flightOf(row).active != 1) ++row;
    ASSERT_LT(row, view->model()->rowCount()) << "an active aircraft is listed";
    const Tflight& f = flightOf(row);
    view->scrollTo(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->lbcs->text().toStdString(), f.label);
    EXPECT_EQ(details->lblat->text().toStdString(), f.lattext);
    EXPECT_EQ(details->lbsquawk->text().toStdString(), f.squawk);
    details->hide();

    stack->close();
    EXPECT_FALSE(stack->isVisible());
    EXPECT_FALSE(button->pushedDown());
  }
}

}  // namespace
