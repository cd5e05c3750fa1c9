// Radar window 1 of the program on a desktop with a window manager, under a
// user's pointer through the X server (XTEST), as a real mouse reaches the
// picture's native window: a press on the picture's edge drags the window
// where the pointer goes, with and without its caption; CAP and TOP keep the
// client area where it stands and the picture on it; right after a resize
// the screen shows the picture of the new size; a frame is drawn once per
// feed tick and a paint only shows it. The test program runs on a desktop of
// its own at the screen size SUITE_TEST_DESKTOP names.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "gl/shared_context.h"
#include "platform/ini_file.h"
#include "radar/windows/radar_panel.h"
#include "radar_pixels.h"
#include "test_program.h"
#include "traffic/shell/main_window.h"
#include "ui/speed_button.h"
#include "wingrab/user_input.h"
#include "wingrab/window_grab.h"

using namespace torvask;
using namespace radar_pixels;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

// What the program does comes in its own time, later on a busy machine:
// this bounds only how long a test waits before it says it did not come.
constexpr int kPatienceMs = 60000;

bool Await(const std::function<bool()>& condition, int limitMs = kPatienceMs) {
  QElapsedTimer waited;
  waited.start();
  while (!condition()) {
    if (waited.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The picture's centre line: a column of this grey through the whole
// picture, at the middle of the width the picture was drawn for.
const QRgb kCentreLine = qRgb(64, 64, 64);

// The columns of the picture's part of the screen image (below the
// head-up display) that the centre line's grey fills for the most part.
std::vector<int> CentreLineColumns(const QImage& screen, QSize picture) {
  std::vector<int> columns;
  const QRect below(0, kHeaderRows, picture.width(), picture.height() - kHeaderRows);
  for (int x = 0; x < std::min(picture.width(), screen.width()); ++x)
    if (PixelsOf(screen, kCentreLine, QRect(x, below.top(), 1, below.height())) * 2 > below.height())
      columns.push_back(x);
  return columns;
}

// Tells when a widget has been pressed.
struct PressSeen : QObject {
  explicit PressSeen(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    pressed = pressed || event->type() == QEvent::MouseButtonPress;
    return false;
  }
  bool pressed = false;
};

class TorvaskRadarDesktopTest : public TorvaskHomeTest {
 protected:
  TorvaskRadarDesktopTest() : TorvaskHomeTest("torvask-desktop") {}

  void SetUp() override {
    ASSERT_TRUE(desktop.connected());
    ASSERT_TRUE(user.connected()) << "needs the XTEST extension";
    {
      // No first start's disclaimer over the picture.
      IniFile ini(dir / "skarnel.ini");
      ini.writeBool("firstrun", "firstrun", false);
      ini.save();
    }
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    // Window 2 below window 1, so that no click meant for one lands on the
    // other, on either screen size.
    form(2).resize(600, 180);
    form(2).move(150, 780);
    form(2).show();
    form(1).resize(900, 600);
    form(1).move(150, 100);
    form(1).show();
    ASSERT_TRUE(Await([&] { return Framed() && PictureShown(); })) << "radar window 1 never showed its picture";
  }

  void TearDown() override {
    if (!program) return;
    QuitProgram(*program, dialogs);
    program.reset();
  }

  TGLForm& form(int tag) { return *program->radar().window(tag); }
  // The native window as it stands: on X a window that goes on top is made
  // anew as it next shows, and the widget keeps the number of the first.
  static std::uint32_t NativeWindow(QWidget& w) { return static_cast<std::uint32_t>(w.windowHandle()->winId()); }
  std::uint32_t window() { return NativeWindow(form(1)); }
  QRect client() { return desktop.clientArea(window()); }
  bool Framed() { return form(1).windowHandle()->isExposed() && desktop.frameMargins(window()).top() > 0; }

  // The picture as the screen shows it: mostly the radar background.
  bool PictureShown() {
    desktop.raise(window());
    QApplication::processEvents();
    const QImage screen = desktop.grab(window());
    const QRgb background = PixelOf(DefaultColourTables().displaycolors[kColorRadarBackground]);
    return !screen.isNull() &&
           PixelsOf(screen, background, screen.rect()) * 3 > qsizetype(screen.width()) * screen.height();
  }

  // A user's click on a control of a radar window, after the last one
  // further than a double click's interval; a speed button's click has
  // reached it once the button has changed.
  void ClickOn(TGLForm& radar, QWidget* control) {
    Await([&] { return !sinceClick_.isValid() || sinceClick_.elapsed() > QApplication::doubleClickInterval(); });
    auto* button = qobject_cast<SpeedButton*>(control);
    const bool down = button && button->pushedDown();
    const QPoint at = control->mapTo(&radar, control->rect().center());
    user.moveTo(NativeWindow(radar), at.x(), at.y());
    user.click(1);
    sinceClick_.start();
    if (button) {
      EXPECT_TRUE(Await([&] { return button->pushedDown() != down; })) << "a click did not reach the button";
    }
  }

  // Presses at a point of the window, moves the pointer by the distance in
  // steps and lets go. The desktop takes the drag over in its own time:
  // until the window stands where the pointer took it, the pointer is
  // nudged at its end point and back, which a drag in progress follows.
  // The window's client area where the drag left it.
  QRect DragBy(QPoint pressAt, QPoint distance) {
    const QRect before = client();
    const QPoint start = before.topLeft() + pressAt, end = start + distance;
    user.moveToScreen(start.x(), start.y());
    Await([&] { return QCursor::pos() == start; });
    PressSeen seen(*form(1).pnradar);
    user.press(1);
    // The press handled, before the pointer moves: the desktop's drag starts
    // from where the window last saw the pointer.
    Await([&] { return seen.pressed; });
    for (int step = 1; step <= 5; ++step) {
      const QPoint at = start + distance * step / 5;
      user.moveToScreen(at.x(), at.y());
      QApplication::processEvents();
    }
    const QPoint expected = before.topLeft() + distance;
    Await([&] {
      user.moveToScreen(end.x() + 1, end.y() + 1);
      user.moveToScreen(end.x(), end.y());
      return Await([&] { return client().topLeft() == expected; }, 200);
    });
    user.release(1);
    // The desktop lets the pointer go once the drag has ended.
    Await([&] { return user.pointerFree(); });
    return client();
  }

  wingrab::XDisplay desktop;
  wingrab::UserInput user;
  std::unique_ptr<TorvaskProgram> program;

 private:
  QElapsedTimer sinceClick_;
};

// Press rule 1: within 10 pixels of the picture's edge the window is
// dragged by the desktop, from where the pointer took it, with its caption
// and without (then the only way to move it).
TEST_F(TorvaskRadarDesktopTest, EdgeDragTakesTheWindowWhereThePointerGoes) {
  const struct {
    const char* name;
    bool withoutCaption;
    QPoint pressAt;
    QPoint distance;
  } rows[] = {
      {"left edge", false, {4, 280}, {100, 50}},
      {"top edge", false, {450, 5}, {-60, 40}},
      {"right edge, no caption", true, {895, 300}, {-120, -30}},
      {"top edge, no caption", true, {300, 3}, {80, 70}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SpeedButton* cap = form(1).speedButton("spbcap");
    if (cap->pushedDown() != row.withoutCaption) {
      ClickOn(form(1), cap);
      ASSERT_TRUE(Await([&] { return (desktop.frameMargins(window()).top() == 0) == row.withoutCaption; }));
    }
    const QRect before = client();
    const QRect after = DragBy(row.pressAt, row.distance);
    EXPECT_LE((after.topLeft() - (before.topLeft() + row.distance)).manhattanLength(), 2)
        << "from " << before.x() << "," << before.y() << " by " << row.distance.x() << ","
        << row.distance.y() << " it went to " << after.x() << "," << after.y();
    EXPECT_EQ(after.size(), before.size());
  }
}

// CAP and TOP change the window's frame and stacking where it stands: the
// client area, with the picture, stays in its place through any order of
// presses; hidden and shown again while it stays on top, the window, whose
// native window is made anew, shows its picture again.
TEST_F(TorvaskRadarDesktopTest, CaptionAndTopKeepThePictureWhereItStands) {
  const QRect place = client();
  const char* presses[] = {"spbtop", "spbtop", "spbcap", "spbcap", "spbtop", "spbcap", "spbtop", "spbcap", "spbtop"};
  int n = 0;
  for (const char* name : presses) {
    SCOPED_TRACE("press " + std::to_string(++n) + ": " + name);
    ClickOn(form(1), form(1).speedButton(name));
    const bool frameless = form(1).speedButton("spbcap")->pushedDown();
    const bool onTop = form(1).speedButton("spbtop")->pushedDown();
    ASSERT_TRUE(Await([&] {
      return (desktop.frameMargins(window()).top() == 0) == frameless && desktop.keptOnTop(window()) == onTop;
    })) << "the desktop did not take the window's new frame and stacking: caption "
         << desktop.frameMargins(window()).top() << " px, on top " << desktop.keptOnTop(window()) << ", CAP "
         << frameless << ", TOP " << onTop;
    EXPECT_EQ(client(), place);
    EXPECT_TRUE(Await([&] { return PictureShown(); }));
  }

  // On top (the last press): hidden and shown again by the show buttons.
  ASSERT_TRUE(form(1).speedButton("spbtop")->pushedDown());
  ClickOn(form(1), form(1).speedButton("spbradar1"));
  ASSERT_TRUE(Await([&] { return !form(1).isVisible(); }));
  // Window 2 where its tool bar shows, now that window 1 is not there.
  const std::uint32_t window2 = NativeWindow(form(2));
  desktop.moveFrame(window2, 100, 100);
  ASSERT_TRUE(Await([&] { return desktop.clientArea(window2).topLeft().y() < 200; }));
  desktop.raise(window2);
  ClickOn(form(2), form(2).speedButton("spbradar1"));
  ASSERT_TRUE(Await([&] { return form(1).isVisible() && Framed(); }));
  EXPECT_TRUE(Await([&] { return PictureShown(); })) << "the picture did not come back with the window";
}

// A resize by the desktop shows the picture drawn for the new size at once,
// growing and shrinking: its centre line stands in the middle of the new
// width, with no feed tick or other redraw to bring it.
TEST_F(TorvaskRadarDesktopTest, ResizeShowsThePictureOfTheNewSize) {
  // No feed ticks: each would draw a new frame. Window 1 above the others,
  // so that no part of it is uncovered, which would paint it anew.
  program->app().form1()->Timer1->stop();
  const std::uint32_t window2 = NativeWindow(form(2));
  ASSERT_TRUE(Await([&] {
    desktop.raise(window());
    return desktop.above(window(), window2);
  }));
  for (const QSize size : {QSize(1100, 760), QSize(700, 500), QSize(820, 620)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    desktop.resize(window(), size.width(), size.height());
    ASSERT_TRUE(Await([&] { return client().size() == size && form(1).size() == size; }));
    std::vector<int> columns;
    const bool shown = Await([&] {
      const QSize picture = form(1).pnradar->size();
      columns = CentreLineColumns(desktop.grab(window()), picture);
      return columns.size() == 1 && std::abs(columns[0] - picture.width() / 2) <= 1;
    });
    EXPECT_TRUE(shown) << "centre line at " << (columns.empty() ? -1 : columns[0]) << " of "
                       << form(1).pnradar->width() << " (" << columns.size() << " columns)";
  }
}

// Every frame is drawn once: a redraw draws and shows it, and a paint the
// desktop asks for (the window uncovered, raised) shows the kept picture
// without drawing; each feed tick draws each radar window once.
TEST_F(TorvaskRadarDesktopTest, EachFrameIsDrawnOnceAndAPaintOnlyShowsIt) {
  // Counted for as long as the program lives, which draws as it ends.
  auto drawnCount = std::make_shared<int>(0), shownCount = std::make_shared<int>(0);
  const int& drawn = *drawnCount;
  const int& shown = *shownCount;
  form(1).drawFrame = [drawnCount, draw = form(1).drawFrame](Canvas& canvas, int width, int height) {
    ++*drawnCount;
    draw(canvas, width, height);
  };
  QObject::connect(form(1).pnradar, &RadarPanel::frameSwapped, [shownCount] { ++*shownCount; });
  // The pointer away from the picture: hovering a flight draws a frame.
  const QRect screen = QApplication::primaryScreen()->geometry();
  user.moveToScreen(screen.right(), screen.bottom());

  form(1).DrawScene();
  ASSERT_TRUE(Await([&] { return shown >= 1; }));
  EXPECT_EQ(drawn, 1);

  // Window 2 over window 1 and window 1 raised again: the uncovered
  // picture is painted from the kept frame.
  desktop.moveFrame(NativeWindow(form(2)), 300, 300);
  ASSERT_TRUE(Await([&] { return desktop.clientArea(NativeWindow(form(2))).intersects(client()); }));
  for (int k = 0; k < 3; ++k) {
    desktop.raise(NativeWindow(form(2)));
    const int before = shown;
    desktop.raise(window());
    ASSERT_TRUE(Await([&] { return shown > before; }));
  }
  EXPECT_EQ(drawn, 1) << "a paint drew the scene again";

  // Feed ticks: each draws the window once.
  FakeDecoderServer server;
  PointServerOneAt(*program->app().configWindow(), server);
  ASSERT_TRUE(Await([&] { return server.pageRequests() >= 2; }));
  const auto ticksBefore = server.pageRequests();
  const int drawnBefore = drawn;
  ASSERT_TRUE(Await([&] { return server.pageRequests() >= ticksBefore + 3; }));
  // The tick that asked last may not have drawn yet.
  const int ticks = int(server.pageRequests() - ticksBefore);
  EXPECT_GE(drawn - drawnBefore, ticks - 1);
  EXPECT_LE(drawn - drawnBefore, ticks + 1) << "frames drawn in " << ticks << " feed ticks";
}

}  // namespace
