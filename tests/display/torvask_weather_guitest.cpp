// The weather of the running program: a settings file whose radar window 1
// has "Auto" and "TAF" checked fetches the station's METAR and TAF through
// the real libmetar.so from a fake file server two seconds after the
// start-up; "Reload", Auto QNH and a library out of reach.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_weather_server.h"
#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "test_program.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"
#include "ui/color_panel.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

using Kind = FakeWeatherServer::Kind;

constexpr char kMetar[] = "2024/01/15 13:20\nEDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG\n";
constexpr char kMetarLine[] = "2024/01/15 13:20 EDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG ";
constexpr char kTaf[] = "2024/01/15 11:00\nTAF EDDH 151100Z 1512/1618 27010KT 9999 SCT030\n";
constexpr char kTafLine[] = "2024/01/15 11:00 TAF EDDH 151100Z 1512/1618 27010KT 9999 SCT030 ";
constexpr int kMetarLine21 = 21;  // "Metar" in the colour list: the weather box is drawn

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class TorvaskWeatherTest : public TorvaskHomeTest {
 protected:
  TorvaskWeatherTest() : TorvaskHomeTest("torvask-weather") {}
  void SetUp() override {
    wx.setReport(Kind::Metar, "EDDH", kMetar);
    wx.setReport(Kind::Taf, "EDDH", kTaf);
    IniFile ini(dir / "skarnel.ini");
    ini.writeBool("metar", "auto1", true);
    ini.writeBool("metar", "taf1", true);
    ini.writeString("metar", "loc1", "EDDH");
    ASSERT_TRUE(ini.save());
  }
  void TearDown() override {
    if (program) {
      QuitProgram(*program, dialogs);
      program.reset();
    }
  }

  void Start(std::optional<WeatherLibraryPlace> library = std::nullopt) {
    TorvaskProgramDeps deps = TestProgramDeps(dir, dialogs, registry);
    deps.weatherLibrary = std::move(library);
    program = std::make_unique<TorvaskProgram>(std::move(deps));
    ASSERT_TRUE(program->Create());
  }

  std::size_t Requests(Kind kind) const {
    const auto targets = wx.requestedTargets();
    return static_cast<std::size_t>(
        std::count(targets.begin(), targets.end(), FakeWeatherServer::pathOf(kind, "EDDH")));
  }

  TGLForm& radar1() { return *program->radar().window(1); }

  FakeWeatherServer wx;
  ScopedEnv server{"METAR_SERVER", wx.hostPort()};
  std::unique_ptr<TorvaskProgram> program;
};

TEST_F(TorvaskWeatherTest, AutoFetchesMetarAndTafAfterTheStartup) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  Start();
  TGLForm& form = radar1();
  ASSERT_TRUE(WaitFor([&] { return form.TafText == kTafLine; }, 15000)) << form.TafText;
  EXPECT_GE(sinceStart.elapsed(), 1900) << "the first run follows two seconds after Auto";
  EXPECT_EQ(form.MetarText, kMetarLine);
  EXPECT_EQ(Requests(Kind::Metar), 1u);
  EXPECT_EQ(Requests(Kind::Taf), 1u);
  EXPECT_EQ(wx.requestedTargets().size(), 2u);
  EXPECT_TRUE(program->app().form1()->Timer2->isActive());
  EXPECT_EQ(program->app().form1()->Timer2->interval(), 600000);

  // A frame of the running program draws the METAR in the weather box.
  ASSERT_TRUE(form.findChild<CheckListBox*>("cbcolors"));
  form.findChild<CheckListBox*>("cbcolors")->setChecked(kMetarLine21, true);
  RecordingCanvas canvas;
  form.drawFrame(canvas, 800, 600);
  const std::string shown = std::string(kMetarLine).substr(11);
  const auto& texts = canvas.frame().texts;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [&](const RecordedText& t) { return t.text == shown; }))
      << "weather box text " << shown;

  // "Reload" fetches the METAR only: the TAF comes again on the seventh run.
  form.SpeedButton4->click();
  EXPECT_EQ(Requests(Kind::Metar), 2u);
  EXPECT_EQ(Requests(Kind::Taf), 1u);
  EXPECT_EQ(form.MetarText, kMetarLine);
}

TEST_F(TorvaskWeatherTest, AutoQnhTakesTheQnhOfTheReport) {
  Start();
  TForm11& config = *program->app().configWindow();
  config.cbhpa->setItemIndex(60);  // 1000 hPa
  config.cbhpaChange();
  ASSERT_EQ(config.cbhpa->currentText(), "1000");
  config.edicao->setText("EDDH");
  config.cbqnh->setChecked(true);
  EXPECT_EQ(config.cbhpa->currentText(), "1013");
  EXPECT_EQ(config.cbin->currentText(), "2992");
  EXPECT_EQ(config.autoQnhState(), AutoQnhState::Succeeded);
}

// The main window's weather button shows the manager; closing the manager
// puts the button up again, and a colour chosen there is the program's.
TEST_F(TorvaskWeatherTest, WeatherButtonShowsTheManagerAndClosingPutsItUp) {
  Start();
  TForm1& form1 = *program->app().form1();
  QWidget* manager = program->app().find("wxform");
  ASSERT_TRUE(manager);
  form1.sbwx->click();
  ASSERT_TRUE(manager->isVisible());
  dialogs.answerColor(0x00FF00u);
  auto* panel = manager->findChild<ColorPanel*>("Panel8");
  ASSERT_TRUE(panel);
  QMetaObject::invokeMethod(panel, "doubleClicked");
  EXPECT_EQ(program->colourTables().blitzcolors[6], 0x00FF00);
  manager->close();
  EXPECT_FALSE(form1.sbwx->pushedDown());
}

double Luminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// How far the lightest or darkest pixel of a label stands from the
// background at its corner, as the window shows it.
double LegendContrast(QWidget* window, const QLabel* label) {
  const QImage picture = window->grab().toImage();
  const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
  const double background = Luminance(picture.pixel(place.topLeft()));
  double most = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x)
      most = std::max(most, std::abs(Luminance(picture.pixel(x, y)) - background));
  return most;
}

// Every tab of the notebook lies inside its bar, with no scroll arrows.
void ExpectEveryTabShown(QTabWidget* tabs) {
  const QTabBar* bar = tabs->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << tabs->objectName().toStdString() << " tab " << i;
  for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
    EXPECT_FALSE(arrow->isVisible()) << tabs->objectName().toStdString();
}

// Opened from the main window at their own size: the Weather Display
// Manager and the MiniView window show all their tabs, and the manager's
// legends stand out on the radar background behind them.
TEST_F(TorvaskWeatherTest, ManagerAndMiniViewShowEveryTabAndReadableLegends) {
  Start();
  TForm1& form1 = *program->app().form1();
  QWidget* manager = program->app().find("wxform");
  QWidget* mini = program->app().find("fomini");
  ASSERT_TRUE(manager && mini);
  form1.sbwx->click();
  form1.spbmini->click();
  ASSERT_TRUE(manager->isVisible() && mini->isVisible());
  QApplication::processEvents();
  ExpectEveryTabShown(manager->findChild<QTabWidget*>("TabbedNotebook1"));
  ExpectEveryTabShown(mini->findChild<QTabWidget*>("tb1"));

  for (const char* legend : {"precipitation intensity", "severe"}) {
    const QLabel* label = nullptr;
    for (const QLabel* l : manager->findChildren<QLabel*>())
      if (l->text().startsWith(legend)) label = l;
    ASSERT_NE(label, nullptr) << legend;
    EXPECT_GT(LegendContrast(manager, label), 100.0) << legend;
  }
}

TEST_F(TorvaskWeatherTest, LibraryOutOfReachEmptiesTheLinesAndTheProgramRunsOn) {
  Start(WeatherLibraryPlace{{dir}, "libno-weather-here.so"});
  TGLForm& form = radar1();
  form.MetarText = "old";
  form.SpeedButton4->click();
  EXPECT_EQ(form.MetarText, "");
  EXPECT_EQ(form.TafText, "");
  EXPECT_TRUE(wx.requestedTargets().empty());
  EXPECT_TRUE(program->app().form1()->Timer2->isActive()) << "the refresh re-armed itself";
  EXPECT_TRUE(program->app().form1()->Timer1->isActive()) << "the feed runs on";
}

}  // namespace
