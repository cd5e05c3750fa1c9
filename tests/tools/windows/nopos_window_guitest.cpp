// The no-position list window with stand-ins of the windows it reaches: the
// main window's and the radar windows' list buttons, and the radar windows'
// keyboard maps.
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

#include "tools/core/radar_actions.h"
#include "tools/windows/list_lines.h"
#include "tools/windows/nopos_window.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/placeholder_windows.h"
#include "ui/speed_button.h"

using namespace torvask;

namespace {

// A radar window that records the keys passed to it, with a list button.
class KeyRecordingRadar : public PlaceholderRadarWindow {
 public:
  // The button starts pressed, so that finding it up later proves that the list window released
  // it. It has the same object name as the main window's button.
  explicit KeyRecordingRadar(const char* name) : PlaceholderRadarWindow(name, name) {
    // The parent deletes it, so the plain pointer needs no cleanup.
    listButton = new SpeedButton(this);
    listButton->setObjectName(radar_control::spbnonvislist);
    listButton->setGroupIndex(1);
    listButton->setAllowAllUp(true);
    listButton->setPushedDown(true);
  }
  // Records the key and does nothing more, so what a test sees is only what was passed on.
  void FormKeyDown(QKeyEvent* event) override { keys.push_back(event->key()); }
  std::vector<int> keys;
  SpeedButton* listButton;
};

class NoPositionWindowTest : public ::testing::Test {
 protected:
  NoPositionWindowTest() : core(clock, "/nonexistent") {
    main.setObjectName(window_names::kMain);
    mainButton = new SpeedButton(&main);
    mainButton->setObjectName(radar_control::spbnonvislist);
    mainButton->setGroupIndex(1);
    mainButton->setAllowAllUp(true);
    mainButton->setPushedDown(true);
    form = std::make_unique<TForm10>(window_names::kNonpos, "No position data flights",
                                     NoPositionWindowDeps{&flags, &core, &colours, nullptr});
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers at once and does not take the event over, so it can live on the stack. It
    // goes straight to the form, whichever window has the focus.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(form.get(), &event);
  }

  FakeClock clock;
  TrafficCore core;
  ColourTables colours = DefaultColourTables();
  AppFlags flags;
  QWidget main;
  SpeedButton* mainButton;
  KeyRecordingRadar radar1{window_names::kRadar1};
  KeyRecordingRadar radar2{window_names::kRadar2};
  std::unique_ptr<TForm10> form;
};

TEST_F(NoPositionWindowTest, ListFontAdvanceIsSixPixels) {
  // A list line is laid out by counting characters, so wide letters and the bold font must advance
  // as much as any other: at six pixels, 18 letters take 108.
  const QFontMetrics metrics(ListFont());
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('M')), kListCharAdvance);
  EXPECT_EQ(metrics.horizontalAdvance(QString(18, QLatin1Char('W'))), 18 * kListCharAdvance);
  EXPECT_EQ(QFontMetrics(ListFont(true)).horizontalAdvance(QLatin1Char('M')), kListCharAdvance);
}

TEST_F(NoPositionWindowTest, NHidesTheWindowAndReleasesTheMainButton) {
  form->show();
  Press(Qt::Key_N);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(mainButton->pushedDown());
  EXPECT_TRUE(radar1.keys.empty()) << "N is the window's own";
}

TEST_F(NoPositionWindowTest, OtherKeysGoToTheActiveRadarWindow) {
  form->show();
  Press(Qt::Key_Up);
  // No radar window is active yet, and the key goes to radar 1.
  EXPECT_EQ(radar1.keys, std::vector<int>{Qt::Key_Up});
  EXPECT_TRUE(form->Panel1->isVisible());
  Press(Qt::Key_Space);
  EXPECT_FALSE(form->Panel1->isVisible()) << "Space hides the button panel";
  // Space does two things: it switches the panel and is still passed on, unlike N.
  EXPECT_EQ(radar1.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Space}));
  Press(Qt::Key_Space);
  EXPECT_TRUE(form->Panel1->isVisible());

  radar2.show();
  QApplication::setActiveWindow(&radar2);
  // Asserted first, because the choice of radar window depends on it; without activation the next
  // check would fail for the wrong reason.
  ASSERT_TRUE(radar2.isActiveWindow());
  Press(Qt::Key_Left);
  EXPECT_EQ(radar2.keys, std::vector<int>{Qt::Key_Left});
  // Up and two Spaces from before; Left went to radar 2 alone.
  EXPECT_EQ(radar1.keys.size(), 3u);
}

TEST_F(NoPositionWindowTest, ClosingReleasesTheListButtonsUnlessLocked) {
  form->show();
  // While locked, the close is refused, so close() returns false and the buttons have to stay
  // pressed to match the window still on the screen.
  flags.unlocked = false;
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(mainButton->pushedDown());

  flags.unlocked = true;
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  // Closing releases the button in all three windows, where N was checked for the main window's.
  for (SpeedButton* b : {mainButton, radar1.listButton, radar2.listButton})
    EXPECT_FALSE(b->pushedDown()) << b->parentWidget()->objectName().toStdString();
}

TEST_F(NoPositionWindowTest, WidthIsCutBackTo408) {
  // The limit works one way: 600 becomes 408, 300 stays.
  form->resize(600, 300);
  EXPECT_EQ(form->width(), TForm10::kMaxWidth);
  form->resize(300, 300);
  EXPECT_EQ(form->width(), 300);
}

TEST_F(NoPositionWindowTest, CaptionOffAndOnKeepsTheClientArea) {
  form->resize(350, 200);
  form->show();
  QApplication::processEvents();
  // size() leaves out the frame, so it can be compared before and after the caption goes.
  const QSize client = form->size();
  // Setting the state does not stand for a click, so the handler is called by hand and reads the
  // state set here.
  form->spbcap->setPushedDown(true);
  form->spbcapClick();
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  // Qt hides a window when its flags change, so the handler has to show it again.
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->size(), client);
  form->spbcap->setPushedDown(false);
  form->spbcapClick();
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(form->size(), client);

  form->spbtop->setPushedDown(false);
  form->spbtopClick();
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form->isVisible());
  form->spbtop->setPushedDown(true);
  form->spbtopClick();
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(NoPositionWindowTest, ButtonsAreTheListPassInputs) {
  // The same struct is filled again and again, so each call must overwrite what the last one left,
  // down to ListSortKey::none.
  FlightListInputs in;
  form->FillListInputs(in);
  EXPECT_EQ(in.sort, ListSortKey::id);
  EXPECT_FALSE(in.filterDown || in.userColouredOnly || in.allAircraft);

  form->spbsortalt->click();
  form->buuconly->click();
  form->spbnopos->click();
  form->FillListInputs(in);
  EXPECT_EQ(in.sort, ListSortKey::altitude);
  EXPECT_TRUE(in.userColouredOnly && in.allAircraft);
  // The second click on the same button lifts it and no other takes its place, which leaves no
  // sort key.
  form->spbsortalt->click();  // all sort buttons may come up
  form->FillListInputs(in);
  EXPECT_EQ(in.sort, ListSortKey::none);

  // The filter's caption moves on each time it comes up.
  form->sbfilter->setText("Fi1");
  // Clicks 1 and 3 press the button and keep the caption; clicks 2 and 4 lift it and move on, from
  // Fi1 to Fi2 and back to Fi1.
  const char* captions[] = {"Fi1", "Fi2", "Fi2", "Fi1"};
  for (int k = 0; k < 4; ++k) {
    form->sbfilter->click();
    EXPECT_EQ(form->sbfilter->text().toStdString(), captions[k]) << "click " << k + 1;
  }
  // Four clicks leave the button up, so the filter is off although its caption is still reported.
  form->FillListInputs(in);
  EXPECT_FALSE(in.filterDown);
  EXPECT_EQ(in.filterCaption, "Fi1");
}

TEST_F(NoPositionWindowTest, ShowsTheLinesSortedWithTheirCaption) {
  Tflight& f = core.table.flights[12];
  f.label = "ABC123";
  // The small letters show that case is ignored: by plain character codes "abc" would come after
  // "ZZZ".
  form->ShowLines({"ZZZ     line", "abc     line", "ABD     line"}, "3 no position flights");
  EXPECT_EQ(form->lines(),
            (std::vector<std::string>{"abc     line", "ABD     line", "ZZZ     line"}));
  EXPECT_EQ(form->windowTitle().toStdString(), "3 no position flights");
  EXPECT_EQ(form->lbnopos->model()->rowCount(), 3);
  EXPECT_EQ(form->lbnopos->palette().color(QPalette::Base),
            ToQColor(colours.displaycolors[kColorNoPosListBackground]));
}

TEST_F(NoPositionWindowTest, KeepsItsTopLineAcrossRebuilds) {
  std::vector<std::string> lines;
  // Far more lines than fit in 200 pixels, so the list can scroll.
  for (int i = 0; i < 200; ++i) lines.push_back(NoPositionLine(core.table.flights[0], i, ListSortKey::none));
  form->resize(400, 200);
  form->show();
  form->ShowLines(lines, "200 flights");
  form->lbnopos->scrollTo(form->lbnopos->model()->index(120, 0), QAbstractItemView::PositionAtTop);
  // Reads the row really at the top instead of trusting 120. It must be above 0, or a list that
  // jumps to its start on every rebuild would pass.
  const int top = form->lbnopos->indexAt(QPoint(1, 1)).row();
  ASSERT_GT(top, 0);
  form->ShowLines(lines, "200 flights");
  EXPECT_EQ(form->lbnopos->indexAt(QPoint(1, 1)).row(), top);
  form->lbnopos->scrollToBottom();
  // Two pixels above the lower edge, so the point lies inside the last visible row.
  const int bottom = form->lbnopos->indexAt(QPoint(1, form->lbnopos->viewport()->height() - 2)).row();
  form->ShowLines(lines, "200 flights");
  EXPECT_EQ(form->lbnopos->indexAt(QPoint(1, form->lbnopos->viewport()->height() - 2)).row(), bottom);
}

TEST_F(NoPositionWindowTest, APressInTheListMovesTheWindow) {
  form->ShowLines({NoPositionLine(core.table.flights[0], 0, ListSortKey::id)}, "1 flights");
  form->move(100, 100);
  form->show();
  QApplication::processEvents();
  QWidget* list = form->lbnopos->viewport();
  const QPoint start = form->pos();
  // Mouse events of an item view arrive at its viewport. The screen position is worked out at each
  // call, so it follows the window once it has moved.
  auto send = [list](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, list->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(list, &event);
  };
  send(QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton, Qt::LeftButton);
  // A move has no button of its own; the left one counts as held. From 10,5 to 40,25 is the 30,20
  // expected below.
  send(QEvent::MouseMove, {40, 25}, Qt::NoButton, Qt::LeftButton);
  // The window has moved by now, so the same local point lies further on the screen; the release
  // must not move the window a second time.
  send(QEvent::MouseButtonRelease, {40, 25}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(form->pos(), start + QPoint(30, 20));
  // The press was used for dragging, so the list must not also select the line under it.
  EXPECT_FALSE(form->lbnopos->selectionModel()->hasSelection());
}

}  // namespace
