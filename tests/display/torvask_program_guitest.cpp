// The display end to end, wired as the program wires it: the windows, the
// settings files, the Configuration window's server row, the real feed timer
// and HTTP client polling a decoder server on 127.0.0.1.
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "test_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "radar/windows/label_editor.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

std::set<std::string> LiveAddresses(const FlightTable& table) {
  std::set<std::string> hexes;
  for (const auto& f : table.flights)
    if (!f.dropped && !f.hex.empty()) hexes.insert(f.hex);
  return hexes;
}

std::set<std::string> ServedAddresses(const std::string& body) {
  std::set<std::string> hexes;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const std::string line = body.substr(start, end - start);
    if (!line.empty()) hexes.insert(line.substr(0, line.find(':')));
    start = end + 1;
  }
  return hexes;
}

class TorvaskProgramTest : public TorvaskHomeTest {
 protected:
  TorvaskProgramTest() : TorvaskHomeTest("torvask-program") {}

  std::unique_ptr<TorvaskProgram> Start() {
    auto program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    return program->Create() ? std::move(program) : nullptr;
  }
};

TEST_F(TorvaskProgramTest, TableFillsFromTheDecoderServer) {
  FakeDecoderServer server;
  auto program = Start();
  ASSERT_TRUE(program);
  PointServerOneAt(*program->app().configWindow(), server);

  const std::set<std::string> served = ServedAddresses(server.body());
  ASSERT_FALSE(served.empty());
  const FlightTable& table = program->traffic().core().table;
  // The first tick comes 2 s after the start-up; allow a few.
  QElapsedTimer waited;
  waited.start();
  while (LiveAddresses(table).size() < served.size() && waited.elapsed() < 15000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);

  EXPECT_EQ(LiveAddresses(table), served);
  EXPECT_GE(server.pageRequests(), 1u);
  EXPECT_EQ(program->traffic().feed().state().serverretry[0], kRetryConnected);
  QuitProgram(*program, dialogs);
}

TEST_F(TorvaskProgramTest, SettingsOfOneRunAreThereInTheNext) {
  FakeDecoderServer server;
  // What a save killed in an earlier run left: a temporary of a process
  // that has ended (no process has an id beyond the system's largest).
  const fs::path stale = dir / "skarnel.ini.tmp999999999_0_123";
  std::ofstream(stale) << std::string(20000, 'x');
  {
    auto program = Start();
    ASSERT_TRUE(program);
    PointServerOneAt(*program->app().configWindow(), server);
    QuitProgram(*program, dialogs);
  }
  EXPECT_FALSE(fs::exists(stale)) << "the save removes what a killed save left";
  const IniFile saved(dir / "skarnel.ini");
  EXPECT_EQ(saved.readString("datasource", "rtlport"), std::to_string(server.port()));
  EXPECT_TRUE(saved.hasKey("position", "radar1y"));
  EXPECT_EQ(saved.readInteger("main", "session", 0), 2);

  auto again = Start();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->app().configWindow()->edport->text().toStdString(), std::to_string(server.port()));
  EXPECT_EQ(again->context().sessionnumber, 3);
  QuitProgram(*again, dialogs);
}

// Every key of the settings file reaches a control that its window really
// has, so a misspelt control name cannot send a value nowhere: only
// placeholders and partly built windows get hidden stand-ins, and a built
// window's missing control fails the load or the save with its name.
TEST_F(TorvaskProgramTest, SettingsFindTheControlsOfEveryBuiltWindow) {
  std::unique_ptr<TorvaskProgram> program;
  ASSERT_NO_THROW(program = Start());
  ASSERT_TRUE(program);
  EXPECT_NO_THROW(QuitProgram(*program, dialogs));  // the save reads every control once more
}

// The radar windows as the start-up leaves them: the settings file's view
// and window values in their fields, the program folder's map folders
// listed in both, marked as the settings file says.
TEST_F(TorvaskProgramTest, RadarWindowsStartFromTheSettingsFile) {
  for (const char* folder : {"Waypoints", "alpha", "beta", "skarnel-img"})
    fs::create_directories(dir / folder);
  IniFile ini(dir / "skarnel.ini");
  ini.writeString("position", "radar2x", "4");
  ini.writeString("position", "radar2y", "52");
  ini.writeString("position", "radar2z", "8000");
  ini.writeInteger("atc", "level1", 190);
  ini.writeInteger("metar", "wxshow2", 3);
  ini.writeInteger("more", "circle1", 5);
  ini.writeBool("mapfolders", "beta", true);
  ASSERT_TRUE(ini.save());

  auto program = Start();
  ASSERT_TRUE(program);
  TGLForm& radar1 = *program->radar().window(1);
  TGLForm& radar2 = *program->radar().window(2);
  EXPECT_EQ(radar2.ViewLon, 4.0f);
  EXPECT_EQ(radar2.TargetLat, 52.0f);
  EXPECT_EQ(radar2.ViewDist, 8000.0f);
  EXPECT_EQ(radar2.PanScale, 8000.0f);
  EXPECT_EQ(radar2.WeatherBoxMode, 3);
  EXPECT_EQ(radar1.OutlineLayer, 190);
  EXPECT_EQ(radar1.SeparationMode, 5);
  EXPECT_EQ(radar2.OutlineLayer, 240) << "window 2's own default";
  for (TGLForm* radar : {&radar1, &radar2}) {
    SCOPED_TRACE(radar->objectName().toStdString());
    EXPECT_EQ(radar->cbfolders->itemTexts(),
              (std::vector<std::string>{"alpha", "beta", "Waypoints"}));
    EXPECT_EQ(radar->checkedMapFolders(), (std::vector<std::string>{"beta", "Waypoints"}));
  }
  QuitProgram(*program, dialogs);
}

// A link between the parts that the program needs and nobody made stops the
// start-up with the link's name, before any window is used.
TEST_F(TorvaskProgramTest, StartWithALinkMissingFailsWithItsName) {
  const struct {
    const char* link;
    std::function<void(TorvaskProgram&)> unset;
  } rows[] = {
      {"ShellHooks::tools", [](TorvaskProgram& p) { p.env().hooks.tools = nullptr; }},
      {"ShellHooks::timeCheck", [](TorvaskProgram& p) { p.env().hooks.timeCheck = nullptr; }},
      {"ShellToolHooks::weatherTimerCall",
       [](TorvaskProgram& p) { p.toolHooks().weatherTimerCall = nullptr; }},
      {"TrafficHooks::lists", [](TorvaskProgram& p) {
         TrafficHooks hooks = p.traffic().core().hooks();
         hooks.lists = &DefaultFlightLists();
         p.traffic().core().SetHooks(hooks);
       }},
      // A tool window made without the calls the program gives it.
      {"LabelEditorEnv::closed", [](TorvaskProgram& p) {
         p.env().toolWindows.add("Tlabeleditor", [](const QString&, const QString&) {
           return std::make_unique<Tlabeleditor>(LabelEditorEnv{});
         });
       }},
      // A control that the frames read by name, gone from its window.
      {"no control labeleditor.cbshowtemp", [](TorvaskProgram& p) {
         p.env().windowsCreated = [check = p.env().windowsCreated] {
           for (QWidget* w : QApplication::topLevelWidgets())
             if (w->objectName() == "labeleditor") delete w->findChild<QWidget*>("cbshowtemp");
           check();
         };
       }},
      // A control that only the settings load reads, gone from a built
      // window: an error, not a hidden stand-in.
      {"no control GLForm2.cbqnh", [](TorvaskProgram& p) {
         p.env().windowsCreated = [check = p.env().windowsCreated] {
           for (QWidget* w : QApplication::topLevelWidgets())
             if (w->objectName() == "GLForm2") w->findChild<QWidget*>("cbqnh")->setObjectName("gone");
           check();
         };
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.link);
    TorvaskProgram program(TestProgramDeps(dir, dialogs, registry));
    row.unset(program);
    try {
      program.Create();
      ADD_FAILURE() << "started without " << row.link;
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(row.link), std::string::npos) << e.what();
    }
    EXPECT_FALSE(program.context().flags.startupdone);
  }
}

}  // namespace
