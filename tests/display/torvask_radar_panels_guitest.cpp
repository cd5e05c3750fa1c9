// The radar windows' panels in the running program: the ring centre set in
// the combos is where range and bearing are measured from, a colour chosen
// in the colour list reaches skarnel.ini, key J's JPEG and the bitmap
// screenshot hold the picture, the data LED shows the server's answers, and
// the panels' edge cases behave.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "gl/shared_context.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "radar/frame/merge_caches.h"
#include "radar/frame/trigo.h"
#include "drawn_traffic.h"
#include "radar_pixels.h"
#include "test_program.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/controls.h"
#include "ui/speed_button.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace fs = std::filesystem;

namespace {

const bool kPrepared = (PrepareSharedOpenGL(), true);

class TorvaskRadarPanelsTest : public TorvaskHomeTest {
 protected:
  TorvaskRadarPanelsTest() : TorvaskHomeTest("torvask-panels") {}
  void SetUp() override {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    for (int tag : {1, 2}) {
      form(tag).resize(640, 480);
      form(tag).show();
    }
    QApplication::processEvents();
  }

  void TearDown() override {
    Quit();
  }

  void Quit() {
    if (!program) return;
    QuitProgram(*program, dialogs);
    program.reset();
  }

  TGLForm& form(int tag) { return *program->radar().window(tag); }
  FlightTable& table() { return program->traffic().core().table; }
  ComboBox* combo(int tag, const char* name) { return FindControl<ComboBox>(&form(tag), name); }

  void SetAxis(int tag, const char* const (&names)[4], std::array<int, 4> indexes) {
    for (int i = 0; i < 4; ++i) combo(tag, names[i])->setItemIndex(indexes[std::size_t(i)]);
  }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskRadarPanelsTest, RingCentreFromTheCombosIsWhereRangeAndBearingStart) {
  // 54.2500 N 9.5000 E in window 1's combos, as the user picks them.
  SetAxis(1, radar_control::cblat, {0, 54, 25, 0});
  SetAxis(1, radar_control::cblong, {0, 9, 50, 0});
  form(1).cblat0Change();
  EXPECT_EQ(form(1).RingLat, "54.2500");
  EXPECT_EQ(form(1).RingLon, "09.5000");
  EXPECT_FLOAT_EQ(table().ringcentre[0], 54.25f);
  EXPECT_FLOAT_EQ(table().ringcentre[1], 9.5f);

  PointServerOneAt(*program->app().configWindow(), server);
  const RadarCaches& caches = program->radar().cachesOf(1);
  QElapsedTimer waited;
  waited.start();
  int measured = 0;
  while (waited.elapsed() < 20000 && measured == 0) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (std::size_t i = 0; i < table().flights.size(); ++i)
      if (Positioned(table().flights[i]) && caches.RangeText[i] != "????.?" &&
          !caches.RangeText[i].empty())
        ++measured;
  }
  ASSERT_GT(measured, 0);
  for (std::size_t i = 0; i < table().flights.size(); ++i) {
    const Tflight& f = table().flights[i];
    if (!Positioned(f) || caches.RangeText[i].empty() || caches.RangeText[i] == "????.?") continue;
    const DistanceCourse dc = GcDistanceCourseDeg(54.25f, 9.5f, f.lat, f.lon);
    EXPECT_EQ(caches.RangeText[i], RangeText(dc.distance)) << f.hex;
    EXPECT_EQ(caches.BearingText[i], BearingText(dc.course)) << f.hex;
  }
}

// Where the picture under a box of the window holds anything but one
// colour, something is drawn there; the place is in the window.
bool DrawnUnder(TGLForm& form, const QRect& box) {
  const QImage frame = form.pnradar->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  const QRect inPicture = box.translated(-form.pnradar->pos()).intersected(frame.rect());
  const QRgb first = frame.pixel(inPicture.topLeft());
  for (int y = inPicture.top(); y <= inPicture.bottom(); ++y)
    for (int x = inPicture.left(); x <= inPicture.right(); ++x)
      if (frame.pixel(x, y) != first) return true;
  return false;
}

// A first start shows the disclaimer in both windows, window 2 with its side
// panels open, at a size of a small screen: over no read-out of the picture (nothing but the globe is
// drawn under it once rings, grid and maps are off) and over no control; a
// click on its text closes it.
TEST_F(TorvaskRadarPanelsTest, FirstRunDisclaimerCoversNoReadOutAndNoControl) {
  for (int tag : {1, 2}) {
    SCOPED_TRACE("window " + std::to_string(tag));
    TGLForm& f = form(tag);
    f.resize(1200, 900);  // room for the side panels beside the picture
    QApplication::processEvents();
    auto* disclaimer = f.findChild<QWidget*>("pndisclaimer");
    ASSERT_NE(disclaimer, nullptr);
    ASSERT_TRUE(disclaimer->isVisible());
    const QRect covered = disclaimer->geometry();
    ASSERT_TRUE(f.pnradar->geometry().contains(covered));
    for (QWidget* control : f.findChildren<QWidget*>()) {
      if (!control->isVisible() || control == f.pnradar || f.pnradar->isAncestorOf(control) ||
          control == disclaimer ||
          disclaimer->isAncestorOf(control) || control->isAncestorOf(disclaimer))
        continue;
      const QRect place(control->mapTo(&f, QPoint(0, 0)), control->size());
      EXPECT_FALSE(place.intersects(covered)) << control->objectName().toStdString();
    }
    // Close above the globe, so that it fills the picture.
    for (const char* name : {"ViewDist", "TargetDist"}) f.setProperty(name, 6372.5 + 700);
    HideRingsGridAndMaps(f);
    f.DrawScene();
    // Where the panel once stood, the head-up boxes and the flight strip are drawn.
    EXPECT_TRUE(DrawnUnder(f, QRect(f.pnradar->pos() + QPoint(40, 40), QSize(360, 120))));
    EXPECT_FALSE(DrawnUnder(f, covered));

    auto* memo = disclaimer->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(disclaimer->isVisible());
  }
}

TEST_F(TorvaskRadarPanelsTest, ChosenColourIsInTheSettingsFileAfterQuit) {
  constexpr ColorValue kChosen = 0x123456;
  dialogs.answerColor(kChosen);
  form(1).colourLineDoubleClicked(form(1).cbcolors, 12);  // "Distress"
  EXPECT_EQ(ColorOfRGB(program->colourTables().displaycolors[kColorDistress]), 0x123456);
  Quit();
  EXPECT_EQ(IniFile(dir / "skarnel.ini").readInteger("colors", "distress", -1), 0x123456);
}

// A named pipe without a reader where the picture goes: the window does not
// wait for a reader, and the pipe is named on standard error.
TEST_F(TorvaskRadarPanelsTest, JpegOfKeyJIntoANamedPipeIsRefused) {
  const fs::path pipe = dir / "pipe.jpg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  form(1).DrawScene();
  testing::internal::CaptureStderr();
  bool broke = false;
  {
    WaitBreaker breaker({pipe});
    dialogs.answerSave(pipe);
    form(1).busavejpgClick(false);
    broke = breaker.broke();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(broke) << "the window waited for a reader of the pipe";
  EXPECT_NE(said.find("pipe.jpg was not written: it is a named pipe, not a regular file"), std::string::npos)
      << said;
}

TEST_F(TorvaskRadarPanelsTest, JpegOfKeyJHoldsThePicture) {
  form(1).DrawScene();
  const QImage frame = form(1).pnradar->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  // The clock and the feed's status lines move on between two frames; while
  // the settings are busy the panel keeps its picture, so the JPEG is of the
  // very frame grabbed above.
  program->context().flags.settingsbusy = true;
  dialogs.answerSave(dir / "shot");
  form(1).busavejpgClick(false);
  program->context().flags.settingsbusy = false;
  const ScriptedDialogs::Call& call = dialogs.calls().back();
  EXPECT_EQ(call.file.filter, "Graphics files (JPEG)|*.jpg");
  EXPECT_EQ(call.file.defaultExtension, "jpg");
  EXPECT_EQ(call.file.fileName.string().rfind("1-", 0), 0u);
  EXPECT_EQ(call.file.fileName.string().size(), std::string("1-240115-13.45.10").size());
  const QImage jpeg(QString::fromStdString((dir / "shot.jpg").string()), "JPEG");
  ASSERT_FALSE(jpeg.isNull());
  ASSERT_EQ(jpeg.size(), frame.size());
  double difference = 0;
  for (int y = 0; y < frame.height(); y += 3)
    for (int x = 0; x < frame.width(); x += 3) {
      const QColor a = frame.pixelColor(x, y), b = jpeg.pixelColor(x, y);
      difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue());
    }
  const double pixels = double((frame.width() + 2) / 3) * ((frame.height() + 2) / 3);
  EXPECT_LT(difference / pixels / 3, 4.0);  // quality 100: a few levels at most
}

TEST_F(TorvaskRadarPanelsTest, ScreenShotIsA32BitBitmapOfThePicture) {
  form(1).DrawScene();
  const QImage frame = form(1).pnradar->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(form(1).ScreenShot(dir / "shot.bmp"));
  std::string bmp;
  ASSERT_TRUE(ReadWholeFile(dir / "shot.bmp", bmp));
  const auto w = std::uint32_t(frame.width()), h = std::uint32_t(frame.height());
  ASSERT_EQ(bmp.size(), 54 + 4 * w * h);
  auto u32 = [&bmp](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bmp.data() + at, 4);
    return v;
  };
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 54 + 4 * w * h);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), w);
  EXPECT_EQ(u32(22), h);
  EXPECT_EQ(u32(34), 4 * w * h);
  // The first stored pixel is the picture's bottom-left one, as B, G, R, 255.
  const QColor corner = frame.pixelColor(0, int(h) - 1);
  EXPECT_EQ(std::uint8_t(bmp[54]), corner.blue());
  EXPECT_EQ(std::uint8_t(bmp[55]), corner.green());
  EXPECT_EQ(std::uint8_t(bmp[56]), corner.red());
  EXPECT_EQ(std::uint8_t(bmp[57]), 255);
}

// What the screen shows at a widget's place, the windows over it raised.
QImage OnTheScreen(QWidget& widget) {
  widget.window()->raise();  // window 2 opens over window 1
  QApplication::processEvents();
  const QPoint at = widget.mapToGlobal(QPoint(0, 0));
  return widget.screen()
      ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether at least a share of the image is in the colour.
bool MostlyOf(const QImage& image, QRgb colour, int percent) {
  return !image.isNull() && radar_pixels::PixelsOf(image, colour, image.rect()) * 100 >=
                                qsizetype(percent) * image.width() * image.height();
}

// The screen shows the picture (a third of the window in the radar
// background) and the first start's disclaimer over it (its text box mostly
// white).
bool PictureAndDisclaimerOnTheScreen(TGLForm& form) {
  const QRgb background = radar_pixels::PixelOf(DefaultColourTables().displaycolors[kColorRadarBackground]);
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  return MostlyOf(OnTheScreen(form), background, 33) && memo && memo->isVisible() &&
         MostlyOf(OnTheScreen(*memo), qRgb(255, 255, 255), 50);
}

// The same, seen at three checks in a row: a window manager moves and
// repaints a window for a while after it shows it again.
bool SteadilyOnTheScreen(TGLForm& form) {
  int seen = 0;
  return RunUntil([&] {
    if (seen < 3) seen = PictureAndDisclaimerOnTheScreen(form) ? seen + 1 : 0;
    return seen >= 3;
  });
}

// Hiding the caption and keeping the window on top change the window on the
// desktop (keeping it on top makes it anew), also while it is hidden:
// picture and disclaimer stay.
TEST_F(TorvaskRadarPanelsTest, PictureStaysOnTheScreenThroughCaptionAndTop) {
  TGLForm& f = form(1);
  f.DrawScene();
  ASSERT_TRUE(SteadilyOnTheScreen(f));
  for (const char* button : {"spbcap", "spbtop"})
    for (bool down : {true, false}) {
      f.speedButton(button)->setPushedDown(down);
      std::string_view(button) == "spbcap" ? f.spbcapClick() : f.spbtopClick();
      EXPECT_TRUE(SteadilyOnTheScreen(f))
          << button << (down ? " down" : " up");
    }
  // Hidden and shown again, as its show button does, with the on-top flag
  // changed while hidden.
  f.hide();
  f.speedButton("spbtop")->setPushedDown(true);
  f.spbtopClick();
  f.show();
  EXPECT_TRUE(SteadilyOnTheScreen(f)) << "shown again";
}

// The data LED as its window draws it: lit in green, out in a dark grey.
QColor DrawnLed(TGLForm& form) {
  auto* led = form.findChild<QWidget*>("ALed1");
  if (!led) return {};
  const QImage drawn = led->grab().toImage();
  return drawn.pixelColor(drawn.rect().center());
}
bool Lit(QColor c) { return c.green() > 200 && c.red() < 100 && c.blue() < 100; }
bool Out(QColor c) { return c.isValid() && c.red() < 100 && c.green() < 100 && c.blue() < 100; }

std::string Described(QColor c) {
  return "red " + std::to_string(c.red()) + ", green " + std::to_string(c.green()) + ", blue " +
         std::to_string(c.blue());
}

// Server 1 answers in turn: without aircraft (the LEDs light and stay lit
// until a reply is read), with aircraft (they go out 888 ms after the reply)
// and not at all (a failed request lights nothing).
TEST_F(TorvaskRadarPanelsTest, DataLedsShowWhetherDataArrives) {
  using Mode = FakeDecoderServer::Mode;
  PointServerOneAt(*program->app().configWindow(), server);
  const int& retry = program->traffic().feed().state().serverretry[0];
  auto both = [this](bool (*drawn)(QColor)) { return drawn(DrawnLed(form(1))) && drawn(DrawnLed(form(2))); };
  for (int tag : {1, 2}) EXPECT_FALSE(Lit(DrawnLed(form(tag)))) << "window " << tag << " before any answer";

  server.setMode(Mode::noData);
  std::size_t before = server.pageRequests();
  ASSERT_TRUE(RunUntil([&] { return server.pageRequests() > before && both(Lit); }))
      << "an answer without aircraft: " << Described(DrawnLed(form(1)));
  // Up to the next poll, two seconds on: no reply was read, so nothing puts them out.
  before = server.pageRequests();
  bool wentOut = false;
  ASSERT_TRUE(RunUntil([&] {
    wentOut = wentOut || !both(Lit);
    return server.pageRequests() > before;
  }));
  EXPECT_FALSE(wentOut);

  server.setMode(Mode::scenario);
  before = server.pageRequests();
  EXPECT_TRUE(RunUntil(
      [&] { return server.pageRequests() > before && retry == kRetryConnected && both(Out); }))
      << "after a reply with aircraft: " << Described(DrawnLed(form(1)));

  server.setMode(Mode::httpError);
  before = server.pageRequests();
  ASSERT_TRUE(RunUntil([&] { return server.pageRequests() > before && retry == kRetryWait; }));
  for (int tag : {1, 2})
    EXPECT_TRUE(Out(DrawnLed(form(tag)))) << "window " << tag << " after a failed request: "
                                          << Described(DrawnLed(form(tag)));
}

TEST_F(TorvaskRadarPanelsTest, PanelEdgeCases) {
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"a double click on a header line asks nothing and stores nothing",
       [&] {
         const ColourTables before = program->colourTables();
         for (int line : {0, 43}) form(1).colourLineDoubleClicked(form(1).cbcolors, line);
         EXPECT_TRUE(dialogs.calls().empty());
         EXPECT_EQ(program->colourTables().displaycolors, before.displaycolors);
       }},
      {"paste copies the ring centre with all four decimals",
       [&] {
         SetAxis(2, radar_control::cblat, {1, 12, 34, 56});
         SetAxis(2, radar_control::cblong, {1, 100, 20, 30});
         form(2).cblat0Change();
         dialogs.answerMessage(DialogButton::Yes);
         form(1).sbpasteClick();
         EXPECT_EQ(form(1).RingLat, "-12.3456");
         EXPECT_EQ(form(1).RingLon, "-100.2030");
         EXPECT_FLOAT_EQ(table().ringcentre[0], -12.3456f);
       }},
      {"an override ring centre wins over the combos",
       [&] {
         form(2).RingOverrideLat = 47.5;
         form(2).RingOverrideLon = -3.25;
         form(2).cblat0Change();
         EXPECT_EQ(form(2).RingLat, "47.5");
         EXPECT_EQ(form(2).RingLon, "-3.25");
         EXPECT_FLOAT_EQ(table().ringcentre[2], 47.5f);
         EXPECT_FLOAT_EQ(table().ringcentre[3], -3.25f);
         EXPECT_TRUE(combo(2, radar_control::cblat[0])->font().strikeOut());
         form(2).RingOverrideLat = form(2).RingOverrideLon = -9999;
         form(2).cblat0Change();
         EXPECT_FALSE(combo(2, radar_control::cblat[0])->font().strikeOut());
       }},
      {"screen centre sets all four decimals",
       [&] {
         form(1).ViewLat = -12.3456f;
         form(1).ViewLon = 190.5f;
         form(1).bucenterClick();
         EXPECT_EQ(form(1).RingLat, "-12.3456");
         EXPECT_EQ(form(1).RingLon, "-169.5000");
       }},
      {"a longer inactive time empties the trails, a shorter keeps them",
       [&] {
         AddTrailPoint(table().trails[3], 300, 53.5f, 10.0f);
         combo(1, "cbflightinactive")->setItemIndex(6);  // "10" after "6"
         form(1).cbflightinactiveChange();
         EXPECT_EQ(table().timeouts.inactivesecs, 10);
         EXPECT_EQ(table().trails[3].count, 0);
         EXPECT_EQ(combo(2, "cbflightinactive")->currentIndex(), 6);
         AddTrailPoint(table().trails[3], 300, 53.5f, 10.0f);
         combo(1, "cbflightinactive")->setItemIndex(4);  // "5"
         combo(1, "cbflightdelete")->setItemIndex(2);    // "2"
         form(1).cbflightinactiveChange();
         EXPECT_EQ(table().timeouts.inactivesecs, 5);
         EXPECT_FLOAT_EQ(table().timeouts.deleteminutes, 2.0f);
         EXPECT_EQ(table().trails[3].count, 1);
       }},
      {"window 1's show button stays while window 2 is hidden, else hides window 1",
       [&] {
         SpeedButton* one = form(1).speedButton("spbradar1");
         form(2).hide();
         one->click();
         EXPECT_TRUE(one->pushedDown());
         EXPECT_TRUE(form(1).isVisible());
         form(2).show();
         one->click();
         EXPECT_FALSE(form(1).isVisible());
         EXPECT_FALSE(one->pushedDown());
         EXPECT_FALSE(form(2).speedButton("spbradar1")->pushedDown());
         EXPECT_FALSE(program->app().form1()->spbradar1->pushedDown());
         form(1).show();
       }},
      {"the main window's button hiding window 2 raises the tool bars' buttons",
       [&] {
         SpeedButton* main = program->app().form1()->spbradar2;
         main->click();
         EXPECT_FALSE(form(2).isVisible());
         EXPECT_FALSE(form(1).speedButton("spbradar2")->pushedDown());
         main->click();
         EXPECT_TRUE(form(2).isVisible());
         EXPECT_TRUE(form(1).speedButton("spbradar2")->pushedDown());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
  }
}

}  // namespace
