// The radar window as the settings file and its own view timer reach it:
// values set by their property names land in the window's fields, and the
// view timer brings the view to its targets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>
#include <string>

#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "radar/windows/gl_form.h"
#include "../shown_window.h"
#include "traffic/shell/app_context.h"
#include "ui/qt_text.h"

using namespace torvask;

namespace {

// Before the test main creates the QApplication.
const bool kPrepared = (PrepareSharedOpenGL(), true);

class RadarWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    flags.settingsbusy = false;
    env.flags = &flags;
    env.dialogs = &dialogs;
  }
  AppFlags flags;
  ScriptedDialogs dialogs{[](const std::string& m) { ADD_FAILURE() << m; }};
  RadarWindowEnv env;
};

TEST_F(RadarWindowTest, SettingsReachTheFieldsByName) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env);
  struct Row {
    const char* name;
    QVariant value;  // as the settings engine hands it over
    std::function<double()> field;
  };
  const Row rows[] = {
      {"ViewLat", 51.25, [&] { return form.ViewLat; }},
      {"ViewLon", -3.5, [&] { return form.ViewLon; }},
      {"ViewDist", 9000.0, [&] { return form.ViewDist; }},
      {"TargetLat", 50.5, [&] { return form.TargetLat; }},
      {"TargetLon", 7.75, [&] { return form.TargetLon; }},
      {"TargetDist", 8000.0, [&] { return form.TargetDist; }},
      {"PanScale", 7500.0, [&] { return form.PanScale; }},
      {"SeparationMode", 5, [&] { return form.SeparationMode; }},
      {"OutlineLayer", 190, [&] { return form.OutlineLayer; }},
      {"LayerFlag", true, [&] { return form.LayerFlag ? 1 : 0; }},
      {"WeatherBoxMode", 3, [&] { return form.WeatherBoxMode; }},
      {"DefaultLabelPos", 6, [&] { return form.DefaultLabelPos; }},
      {"labelset", 2, [&] { return form.labelset; }},
      {"RingOverrideLat", 48.125, [&] { return form.RingOverrideLat; }},
      {"RingOverrideLon", 11.5, [&] { return form.RingOverrideLon; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(form.setProperty(row.name, row.value)) << "not a declared property";
    EXPECT_DOUBLE_EQ(row.field(), row.value.toDouble());
    EXPECT_DOUBLE_EQ(form.property(row.name).toDouble(), row.value.toDouble());
  }
  ASSERT_TRUE(form.setProperty("StackName3", ToQString("EHAM\xe9")));
  EXPECT_EQ(form.StackBoxName[2], "EHAM\xe9");
  EXPECT_EQ(form.property("StackName1").toString(), "Stack1");
  // The bounds of the stack boxes, as reals the way the settings give them.
  for (const char* name : {"StackNorth3", "StackSouth3", "StackEast3", "StackWest3"})
    ASSERT_TRUE(form.setProperty(name, 12.5)) << name;
  const radar_frame::StackBox box = form.stackBoxes()[2];
  EXPECT_EQ(box.name, "EHAM\xe9");
  EXPECT_EQ(box.north, 12.5f);
  EXPECT_EQ(box.west, 12.5f);
  EXPECT_EQ(form.stackBoxes()[0].south, -9999.0f);
}

TEST_F(RadarWindowTest, ViewTimerBringsTheViewToItsTargetsAndRedraws) {
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env);
  form.Timer1->stop();
  int frames = 0;
  form.drawFrame = [&frames](Canvas& canvas, int, int) {
    ++frames;
    canvas.clear({0, 0, 0});
  };
  ShowAndWait(form);
  if (!form.pnradar->isValid()) GTEST_SKIP() << "no OpenGL here";
  form.Timer1->stop();

  form.ViewLat = form.TargetLat = 53.6f;
  form.ViewLon = form.TargetLon = 10.0f;
  form.ViewDist = form.TargetDist = 7000.0f;
  frames = 0;
  form.Timer1Timer();
  EXPECT_EQ(frames, 0) << "no redraw while the view is at its targets";

  form.TargetLat = 52.0f;
  form.TargetDist = 8000.0f;
  form.Timer1Timer();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(form.ViewLat, 52.0f);
  EXPECT_EQ(form.ViewLon, 10.0f);
  EXPECT_EQ(form.ViewDist, 8000.0f);
  EXPECT_TRUE(form.Timer1->isActive()) << "the frame starts the timer again";

  flags.quitting = true;
  form.TargetLon = 4.5f;
  form.Timer1Timer();
  EXPECT_EQ(form.ViewLon, 4.5f);
  EXPECT_FALSE(form.Timer1->isActive()) << "not while the program quits";
}

// The weather station: checking "Auto" (also from code, as the settings
// load does) starts the main window's weather refresh, "Reload" runs it at
// once, and leaving the station edit upper-cases it.
TEST_F(RadarWindowTest, WeatherStationDrivesTheWeatherRefresh) {
  int armed = 0, runs = 0;
  env.armWeatherRefresh = [&armed] { ++armed; };
  env.runWeatherRefresh = [&runs] { ++runs; };
  TGLForm form("GLForm", "Skarnel Tavrix Edition [1]", env);
  form.cbmetauto->setChecked(true);
  EXPECT_EQ(armed, 1);
  form.cbmetauto->setChecked(false);
  EXPECT_EQ(armed, 1) << "unchecking starts nothing";
  form.cbtaf->setChecked(true);
  EXPECT_EQ(armed, 1);
  form.SpeedButton4->click();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(QMetaObject::invokeMethod(&form, "SpeedButton4Click")) << "invokable by name";
  EXPECT_EQ(runs, 2);

  form.edicao->setText("eddhx");
  EXPECT_EQ(form.edicao->text(), "eddh") << "at most four characters";
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(form.edicao, &leave);
  EXPECT_EQ(form.edicao->text(), "EDDH");
}

}  // namespace
