/*
 * Exercises saving, loading and start-up choice of named configurations on real ini files, with a
 * combo view kept in memory and dialogs whose answers are queued beforehand. The fixture builds a
 * settings engine on its own globals and hands that engine to NamedConfigs, so a value read from a
 * file shows up in globals_. The session number serves as the tracer: a load leaves the stored
 * number plus one in the globals, while a save writes the number held there. Dialog answers must
 * be queued before the call that asks.
 */
#include "traffic/settings/settings_named.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/settings/settings_engine.h"
#include "traffic/settings/settings_rows.h"

using namespace torvask;

namespace {

// Keeps the combo's text and items in plain fields, so a test can set them as a user would and
// read back what was written. The timer and top-most calls are logged or counted, which lets a
// test check order as well as number.
class FakeComboView : public ConfigComboView {
 public:
  std::string text;
  std::vector<std::string> items;
  int topMost = 0;
  std::vector<bool> timers;
  int weatherReloads = 0;

  std::string configText() override { return text; }
  void setConfigText(const std::string& t) override { text = t; }
  std::vector<std::string> configItems() override { return items; }
  void setConfigItems(const std::vector<std::string>& list) override { items = list; }
  void restoreTopMost() override { ++topMost; }
  void setRadarTimersEnabled(bool enabled) override { timers.push_back(enabled); }
  void reloadAutoWeather() override { ++weatherReloads; }
  void processMessages() override {}
};

class NamedConfigsTest : public testing::Test {
 protected:
  // The folder carries the test's name, so tests do not share files, and leftovers of an earlier
  // run are deleted first. The services are filled in before the engine is built from them, and
  // the engine must exist before NamedConfigs is built on it.
  void SetUp() override {
    root_ = std::filesystem::path(SUITE_BINARY_DIR) / "test-tmp" /
            ("settings_named_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    appdir_ = root_ / "app";
    std::filesystem::create_directories(appdir_);
    services_.controls = &controls_;
    services_.globals = &globals_;
    services_.locale = &locale_;
    services_.clock = &clock_;
    services_.appdir = appdir_;
    engine_ = std::make_unique<SettingsEngine>(services_);
    named_ = std::make_unique<NamedConfigs>(*engine_, view_, dialogs_, appdir_, busy_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path config(const std::string& name) const { return appdir_ / "skarnel-config" / name; }
  // Parent folders are made first because an ofstream does not create them. The temporary stream
  // closes at the end of the statement, so the file is complete when this returns; binary mode
  // keeps the line ends as given.
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Uses at(), so asking for a dialog that never came throws and fails the test instead of reading
  // past the list.
  std::string messageText(std::size_t i) const { return dialogs_.calls().at(i).message.text; }

  std::filesystem::path root_, appdir_;
  // The window list is empty, so these tests work without a single widget.
  QtSettingsControls controls_{[] { return std::vector<QWidget*>{}; }};
  SettingsGlobals globals_;
  SettingsLocale locale_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 10, 0, 0)};
  SettingsServices services_;
  std::unique_ptr<SettingsEngine> engine_;
  FakeComboView view_;
  ScriptedDialogs dialogs_;
  bool busy_ = false;
  // Declared last and so destroyed first, while the engine, view and dialogs it was built on still
  // exist.
  std::unique_ptr<NamedConfigs> named_;
};

TEST_F(NamedConfigsTest, SaveByButtonMakesTheFolderAndRefillsTheList) {
  view_.text = "Evening";
  ASSERT_TRUE(named_->save(true));
  EXPECT_TRUE(std::filesystem::exists(config("Evening.ini")));
  EXPECT_TRUE(dialogs_.calls().empty()) << "nothing to overwrite";
  // The main configuration's name is listed next to the saved one, although the test itself writes
  // no skarnel.ini.
  EXPECT_EQ(view_.items, (std::vector<std::string>{"Evening", "skarnel"}));
  EXPECT_FALSE(busy_);
}

TEST_F(NamedConfigsTest, OverwriteIsAskedOnlyForTheButton) {
  write(config("Evening.ini"), "[main]\nsession=7\n");
  view_.text = "evening";  // any case finds the file
  dialogs_.answerMessage(DialogButton::No);
  EXPECT_FALSE(named_->save(true));
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(messageText(0), "Overwrite configuration file?");
  // The caption shows the name as typed, not as spelled on disk.
  EXPECT_EQ(dialogs_.calls()[0].message.caption, "evening.ini");
  EXPECT_EQ(dialogs_.calls()[0].message.icon, DialogIcon::Question);
  // Answering No must leave the old content, session 7, in place.
  EXPECT_EQ(IniFile(config("Evening.ini")).readString("main", "session"), "7");
  EXPECT_EQ(view_.topMost, 1);

  busy_ = true;  // the shut-down: no question, the flag stays set
  // A marker entry: it would vanish if this save refilled the list, as a save by button does.
  view_.items = {"kept"};
  EXPECT_TRUE(named_->save(false));
  EXPECT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_TRUE(busy_);
  EXPECT_EQ(view_.items, std::vector<std::string>{"kept"});
  // Nothing was loaded, so the globals still hold session number 1, and that replaces the 7.
  EXPECT_EQ(IniFile(config("Evening.ini")).readString("main", "session"), "1");
  // The existing file must be reused and not joined by a second one in other case. Where the file
  // system ignores case, both names exist but are the same file, so equivalent() decides; it runs
  // only after exists(), since it can throw for a missing file.
  EXPECT_FALSE(std::filesystem::exists(config("evening.ini")) &&
               !std::filesystem::equivalent(config("evening.ini"), config("Evening.ini")));
}

TEST_F(NamedConfigsTest, NamesThatSaveNothing) {
  // Besides the empty name, these are the main file's own name in two spellings, and names with
  // separators or dots that would lead out of the configuration folder.
  for (const char* name : {"", "skarnel", "SKARNEL", "../outside", "a/b", "a\\b", ".."}) {
    view_.text = name;
    EXPECT_FALSE(named_->save(true)) << name;
  }
  EXPECT_TRUE(dialogs_.calls().empty());
  // From skarnel-config, one step up is the app folder; the next check covers the folder above
  // that.
  EXPECT_FALSE(std::filesystem::exists(appdir_ / "outside.ini"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "outside.ini"));
}

TEST_F(NamedConfigsTest, LoadAsksThenLoadsWithTheRadarTimersStopped) {
  write(config("Evening.ini"), "[main]\nsession=41\n");
  view_.text = "EVENING";
  dialogs_.answerMessage(DialogButton::Yes);
  ASSERT_TRUE(named_->load());
  EXPECT_EQ(messageText(0), "Load configuration file?");
  EXPECT_EQ(globals_.sessionnumber, 42);
  // The timers go off before the load and on again after it, in that order and once each.
  EXPECT_EQ(view_.timers, (std::vector<bool>{false, true}));
  EXPECT_EQ(view_.weatherReloads, 1);
  EXPECT_FALSE(busy_);
}

TEST_F(NamedConfigsTest, LoadRefusals) {
  view_.text = "Missing";
  dialogs_.answerMessage(DialogButton::Ok);
  EXPECT_FALSE(named_->load());
  EXPECT_EQ(messageText(0), "Configuration file not found.");
  EXPECT_EQ(dialogs_.calls()[0].message.caption, "Missing.ini");

  write(appdir_ / "skarnel.ini", "[main]\nsession=3\n");
  view_.text = "Skarnel";
  dialogs_.answerMessage(DialogButton::No);
  EXPECT_FALSE(named_->load());
  EXPECT_EQ(messageText(1), "Load configuration file?");
  // The file holds 3, so a load would have given 4.
  EXPECT_EQ(globals_.sessionnumber, 1) << "not loaded";

  view_.text = "";
  EXPECT_FALSE(named_->load());
  // Still the two earlier dialogs: an empty name is refused without a message.
  EXPECT_EQ(dialogs_.calls().size(), 2u);
}

TEST_F(NamedConfigsTest, SkarnelNameLoadsTheMainFile) {
  write(appdir_ / "skarnel.ini", "[main]\nsession=3\n");
  view_.text = "Skarnel";
  dialogs_.answerMessage(DialogButton::Yes);
  EXPECT_TRUE(named_->load());
  // The name matches in any case and leads to skarnel.ini in the app folder, not to a file in
  // skarnel-config; 3 becomes 4.
  EXPECT_EQ(globals_.sessionnumber, 4);
}

// Deletes a configuration right after the list was filled: listed, but gone.
struct DeletingView : FakeComboView {
  std::filesystem::path file;
  void setConfigItems(const std::vector<std::string>& list) override {
    items = list;
    std::filesystem::remove(file);
  }
};

// One start-up: the name stored in skarnel.ini, whether its file vanishes after listing, and
// whether the named file or the main one should be loaded.
struct StartCase {
  const char* lastIniFile;
  bool deletedAfterListing;
  bool loadsNamed;
};

TEST_F(NamedConfigsTest, StartUpChoosesTheFile) {
  const StartCase cases[] = {
      {"", false, false},
      {"Evening", false, true},
      {"evening", false, true},
      {"Evening", true, false},
      {"Unlisted", false, false},
  };
  for (const StartCase& c : cases) {
    // Both files are written afresh for each case, because the fourth case deletes Evening.ini and
    // the fifth expects it listed again.
    write(appdir_ / "skarnel.ini", std::string("[LastIniFile]\nfilename=") + c.lastIniFile + "\n[main]\nsession=10\n");
    write(config("Evening.ini"), "[main]\nsession=20\n");
    DeletingView view;
    if (c.deletedAfterListing) view.file = config("Evening.ini");
    NamedConfigs named(*engine_, view, dialogs_, appdir_, busy_);
    const std::filesystem::path file = named.chooseAndLoad();
    EXPECT_EQ(view.items, (std::vector<std::string>{"Evening", "skarnel"})) << c.lastIniFile;
    // For the stored name "evening" the path comes back with the spelling on disk, Evening.ini,
    // whereas the combo text checked below keeps the stored spelling.
    EXPECT_EQ(file, c.loadsNamed ? config("Evening.ini") : appdir_ / "skarnel.ini") << c.lastIniFile;
    // The two files hold different numbers, so the result tells which was read: 20 gives 21, 10
    // gives 11.
    EXPECT_EQ(globals_.sessionnumber, c.loadsNamed ? 21 : 11) << c.lastIniFile;
    EXPECT_EQ(view.text, c.loadsNamed ? c.lastIniFile : "skarnel") << c.lastIniFile;
  }
}

}  // namespace
