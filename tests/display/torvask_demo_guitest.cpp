// The demo as scripts/run starts it, on a virtual display of its own: the
// demo feed on 127.0.0.1 and torvask polling it spread the traffic over
// radar window 1 within seconds of its showing, and the map that coastmap
// converts into the map folder "outlines" shows in radar window 1. On the
// screen a first start shows the disclaimer over the picture, and a user's
// pointer and keys on the picture move the view and switch the head-up
// display.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "binned_fixture.h"
#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "radar_pixels.h"
#include "torvask_child.h"
#include "traffic/shell/app_context.h"
#include "wingrab/user_input.h"
#include "wingrab/window_grab.h"

namespace {

using namespace torvask;
using namespace torvask_child;
using namespace radar_pixels;

// A symbol's square frame alone has more.
constexpr int kEnoughPixels = 20;

// Pixels of the colour on the picture below the head-up display.
qsizetype PixelsOfColour(const QImage& picture, QRgb colour) {
  return PixelsOf(picture, colour, picture.rect().adjusted(0, kHeaderRows, 0, 0));
}

// Pixels of the head-up display's boxes at the picture's top left, in
// their colour.
qsizetype HeadUpPixels(const QImage& picture) {
  return PixelsOf(picture, PixelOf(DefaultColourTables().displaycolors[kColorRangeRings]),
                  QRect(0, 0, 300, kHeaderRows));
}

// Radar window 1 or 2 of the program once it shows; 0 when it did not
// within the limit.
std::uint32_t AwaitRadarWindow(wingrab::XDisplay& screen, int tag) {
  const std::string title = std::string(shell_text::kMainCaption) + " [" + std::to_string(tag) + "]";
  std::uint32_t window = 0;
  WaitUntil([&] { return (window = screen.findWindow(title)) != 0; }, 30000);
  return window;
}

// True when the picture holds a block of the colour at least this wide and
// high.
bool HasSolidBlock(const QImage& picture, QRgb colour, int width, int height) {
  // Per column, how many rows up to this one start a run of `width` pixels
  // of the colour there.
  std::vector<int> rowsOfRun(std::size_t(picture.width()), 0);
  for (int y = 0; y < picture.height(); ++y) {
    int run = 0;
    for (int x = 0; x < picture.width(); ++x) {
      run = picture.pixel(x, y) == colour ? run + 1 : 0;
      const int start = x - width + 1;
      if (start < 0) continue;
      int& rows = rowsOfRun[std::size_t(start)];
      rows = run >= width ? rows + 1 : 0;
      if (rows >= height) return true;
    }
  }
  return false;
}

int FilledQuadrants(const std::array<int, 4>& counts) {
  return int(std::count_if(counts.begin(), counts.end(), [](int n) { return n >= kEnoughPixels; }));
}

// Starts the demo feed on a port the system picks; the port it serves on, 0
// when it did not say within the limit.
int StartFeed(QProcess& feed) {
  feed.start(QString(SUITE_BINARY_DIR "/bin/demofeed"),
             {"--host", "127.0.0.1", "--port", "0", "--page", "qbhoj0"});
  if (!feed.waitForStarted(10000)) return 0;
  const QRegularExpression serving("serving \\d+ aircraft at http://127\\.0\\.0\\.1:(\\d+)/");
  QByteArray said;
  int port = 0;
  WaitUntil(
      [&] {
        feed.waitForReadyRead(50);
        said += feed.readAllStandardError();
        const auto match = serving.match(QString::fromLatin1(said));
        if (match.hasMatch()) port = match.captured(1).toInt();
        return port != 0 || feed.state() != QProcess::Running;
      },
      10000);
  return port;
}

TEST(TorvaskDemo, TrafficSpreadsOverRadarWindowOne) {
  // The screen scripts/run gives the display when there is none.
  VirtualDisplay display("1600x1200x24");
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  QProcess feed;
  ChildGuard feedGuard{feed};
  const int port = StartFeed(feed);
  ASSERT_NE(port, 0);

  TorvaskHome home;
  {
    IniFile ini(home.settings());
    ini.writeInteger("datasource", "rtlport", port);
    ini.save();
  }
  QProcess program;
  ChildGuard programGuard{program};
  home.start(program, display.name());
  ASSERT_TRUE(program.waitForStarted(10000));

  wingrab::XDisplay screen(display.name().toStdString());
  ASSERT_TRUE(screen.connected());
  const std::uint32_t window = AwaitRadarWindow(screen, 1);
  ASSERT_NE(window, 0u);

  // Window 2 opens over window 1: raise it, and again should window 2 come
  // up later; the program repaints what was covered on its own. The first
  // poll comes a few seconds after the window shows, later in a sanitizer
  // build on a machine busy with other tests.
  std::array<int, 4> counts{};
  QElapsedTimer waited;
  waited.start();
  while (FilledQuadrants(counts) < 3 && waited.elapsed() < 60000) {
    screen.raise(window);
    QThread::msleep(250);
    const QImage picture = screen.grab(window);
    ASSERT_FALSE(picture.isNull());
    counts = AircraftPixelsPerQuadrant(picture);
  }
  EXPECT_GE(FilledQuadrants(counts), 3) << "aircraft pixels: top left " << counts[0] << ", top right "
                                        << counts[1] << ", bottom left " << counts[2] << ", bottom right "
                                        << counts[3];

  program.terminate();
  EXPECT_TRUE(program.waitForFinished(30000));
  feed.terminate();
  EXPECT_TRUE(feed.waitForFinished(10000));
}

// A coastline and a border through the middle of radar window 1's view
// (53.6 N 10.0 E), converted by the coastmap program as scripts/run does,
// drawn in their categories' colours.
TEST(TorvaskDemo, ConvertedCoastlineShowsInRadarWindowOne) {
  VirtualDisplay display("1600x1200x24");
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  const std::filesystem::path data = MakeTempFolder("coastmap-data");
  ASSERT_FALSE(data.empty());
  struct RemoveData {
    std::filesystem::path folder;
    ~RemoveData() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removeData{data};
  ASSERT_TRUE(coastmap_fixture::WriteDataFolder(
      data, 'i', {{1, {{53.0, 8.5}, {53.6, 9.2}, {54.2, 9.9}}}, {1, {{53.3, 10.2}, {53.9, 11.2}}}},
      {{1, {{52.8, 9.5}, {54.4, 9.5}}}}));

  TorvaskHome home;
  QProcess convert;
  ChildGuard convertGuard{convert};
  convert.start(QString(SUITE_BINARY_DIR "/bin/coastmap"),
                {QString::fromStdString(data.string()),
                 QString::fromStdString((home.dir() / "outlines").string())});
  ASSERT_TRUE(convert.waitForFinished(30000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
  {
    // No feed: nothing but the map draws in the outline colours.
    IniFile ini(home.settings());
    ini.writeInteger("datasource", "rtlport", 1);
    ini.save();
  }
  QProcess program;
  ChildGuard programGuard{program};
  home.start(program, display.name());
  ASSERT_TRUE(program.waitForStarted(10000));

  wingrab::XDisplay screen(display.name().toStdString());
  ASSERT_TRUE(screen.connected());
  const std::uint32_t window = AwaitRadarWindow(screen, 1);
  ASSERT_NE(window, 0u);

  const auto& outline = DefaultColourTables().outlinecolors;
  const QRgb coast = PixelOf(outline[4]), border = PixelOf(outline[20]);
  int coastPixels = 0, borderPixels = 0;
  QElapsedTimer waited;
  waited.start();
  while ((coastPixels < kEnoughPixels || borderPixels < kEnoughPixels) && waited.elapsed() < 60000) {
    screen.raise(window);
    QThread::msleep(250);
    const QImage picture = screen.grab(window);
    ASSERT_FALSE(picture.isNull());
    coastPixels = PixelsOfColour(picture, coast);
    borderPixels = PixelsOfColour(picture, border);
  }
  EXPECT_GE(coastPixels, kEnoughPixels);
  EXPECT_GE(borderPixels, kEnoughPixels);

  program.terminate();
  EXPECT_TRUE(program.waitForFinished(30000));
}

// A first start shows the disclaimer of each radar window over its picture:
// the panel must stand above the picture on the screen, not only in the
// window's own idea of it.
TEST(TorvaskDemo, FirstStartShowsTheDisclaimerOverThePicture) {
  VirtualDisplay display("1600x1200x24");
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  TorvaskHome home;
  {
    IniFile ini(home.settings());
    ini.writeBool("firstrun", "firstrun", true);
    ini.save();
  }
  QProcess program;
  ChildGuard programGuard{program};
  home.start(program, display.name());
  ASSERT_TRUE(program.waitForStarted(10000));

  wingrab::XDisplay screen(display.name().toStdString());
  ASSERT_TRUE(screen.connected());
  for (int tag : {1, 2}) {
    SCOPED_TRACE("window " + std::to_string(tag));
    const std::uint32_t window = AwaitRadarWindow(screen, tag);
    ASSERT_NE(window, 0u);
    // Once the picture is drawn (a third of the window in the radar
    // background), its text box: a white block of about 330 by 70 pixels,
    // where nothing else of the window is white over more than an edit field.
    const QRgb background = PixelOf(DefaultColourTables().displaycolors[kColorRadarBackground]);
    const bool shown = WaitUntil(
        [&] {
          screen.raise(window);
          QThread::msleep(250);
          const QImage picture = screen.grab(window);
          return PixelsOf(picture, background, picture.rect()) * 3 >
                     qsizetype(picture.width()) * picture.height() &&
                 HasSolidBlock(picture, qRgb(255, 255, 255), 200, 40);
        },
        60000);
    EXPECT_TRUE(shown);
  }
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(30000));
}

// The picture of radar window 1 under a user's pointer and keys, through the
// X server: a double click east of the centre moves the view east, a notch
// of the wheel moves the camera out, key Z takes the head-up display away,
// also when radar window 2 was the active window before the click. The view
// is read where the program keeps it, in its settings after a normal end.
TEST(TorvaskDemo, PointerAndKeysOnThePictureReachTheMap) {
  VirtualDisplay display("1600x1200x24");
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  TorvaskHome home;
  {
    IniFile ini(home.settings());
    ini.writeString("position", "radar1x", "10");
    ini.writeString("position", "radar1y", "53.6");
    ini.writeString("position", "radar1z", "7000");
    ini.save();
  }
  QProcess program;
  ChildGuard programGuard{program};
  home.start(program, display.name());
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(home.waitForMainWindow(program));

  wingrab::XDisplay screen(display.name().toStdString());
  wingrab::UserInput user(display.name().toStdString());
  ASSERT_TRUE(screen.connected());
  ASSERT_TRUE(user.connected()) << "needs the XTEST extension";
  const std::uint32_t window = AwaitRadarWindow(screen, 1), window2 = AwaitRadarWindow(screen, 2);
  ASSERT_NE(window, 0u);
  ASSERT_NE(window2, 0u);
  QImage picture;
  ASSERT_TRUE(WaitUntil(
      [&] {
        screen.raise(window);
        QThread::msleep(100);
        picture = screen.grab(window);
        return HeadUpPixels(picture) > kEnoughPixels;
      },
      60000));
  // A click on the free end of window 2's tool bar makes it the active window.
  screen.raise(window2);
  const QImage second = screen.grab(window2);
  user.moveTo(window2, second.width() - 5, second.height() - 5);
  user.click(1);
  ASSERT_TRUE(WaitUntil([&] { return user.focusedWindow() == window2; }, 60000));
  screen.raise(window);

  const int cx = picture.width() / 2, cy = (picture.height() - 30) / 2;
  user.moveTo(window, cx + 150, cy);
  user.click(1, 2);
  user.moveTo(window, cx, cy);
  user.click(4);
  // The click activates window 1 in the program's own time; keys typed
  // before that go to window 2.
  EXPECT_TRUE(WaitUntil([&] { return user.focusedWindow() == window; }, 60000))
      << "a click on the picture does not make its window the active one";
  user.typeKey('z');
  EXPECT_TRUE(WaitUntil(
      [&] {
        screen.raise(window);
        QThread::msleep(100);
        return HeadUpPixels(screen.grab(window)) == 0;
      },
      60000))
      << "the head-up display is still drawn after key Z";

  program.terminate();
  ASSERT_TRUE(program.waitForFinished(30000));
  IniFile ini(home.settings());
  EXPECT_GT(ini.readFloat("position", "radar1x", 0), 10.05) << "a double click east moves the view east";
  EXPECT_NEAR(ini.readFloat("position", "radar1y", 0), 53.6, 0.05);
  EXPECT_GT(ini.readFloat("position", "radar1z", 0), 7000) << "the wheel moves the camera out";
}

}  // namespace
