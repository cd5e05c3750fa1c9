// The demo as scripts/run starts it, on a virtual display of its own: the
// demo feed on 127.0.0.1 and torvask polling it spread the traffic over
// radar window 1 within seconds of its showing, and the map that coastmap
// converts into the map folder "outlines" shows in radar window 1.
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

#include "binned_fixture.h"
#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "radar_pixels.h"
#include "torvask_child.h"
#include "traffic/shell/app_context.h"
#include "wingrab/window_grab.h"

namespace {

using namespace torvask;
using namespace torvask_child;
using namespace radar_pixels;

// A symbol's square frame alone has more.
constexpr int kEnoughPixels = 20;

// Pixels of the colour on the picture below the head-up display.
int PixelsOfColour(const QImage& picture, QRgb colour) {
  int count = 0;
  for (int y = kHeaderRows; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == colour;
  return count;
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
  const std::string title = std::string(shell_text::kMainCaption) + " [1]";
  std::uint32_t window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = screen.findWindow(title)) != 0; }, 30000));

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
  const std::string title = std::string(shell_text::kMainCaption) + " [1]";
  std::uint32_t window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = screen.findWindow(title)) != 0; }, 30000));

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

}  // namespace
