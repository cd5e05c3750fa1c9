/*
 * Runs SettingsShell against real ini files and a real Qt combo, and checks that values travel
 * both ways: from the file into AppContext, the combo and the colour tables at start-up, and from
 * AppContext back into a file on saving. The fixture fills in all the dependencies before a test
 * builds its shell. Each test calls chooseAndLoad() before it saves.
 */
#include "traffic/shell/settings_shell.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/registry_store.h"
#include "traffic/shell/settings_controls.h"

using namespace torvask;

namespace {

class SettingsShellTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(SUITE_BINARY_DIR) / "test-tmp" /
            ("settings_shell_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    ctx_.appdir = root_ / "app";
    ctx_.buildtext = "0.1.0.0";
    std::filesystem::create_directories(ctx_.appdir);
    main_.setObjectName("Form1");
    // A main window with nothing built but its configuration combo.
    main_.setProperty(kAcceptsStandIns, true);
    // Owned by main_ as its Qt parent, so it is deleted with the window and must not be deleted
    // here.
    combo_ = new QComboBox(&main_);
    combo_->setObjectName("cbconfig");
    combo_->setEditable(true);
    deps_.ctx = &ctx_;
    deps_.dialogs = &dialogs_;
    // The store needs root_, which is known only now; hence the optional, filled before its
    // address is taken.
    registry_.emplace(root_ / "registry");
    deps_.registry = &*registry_;
    deps_.clock = &clock_;
    deps_.colourTables = &tables_;
    deps_.keyFile = root_ / "key" / "settings.key";
    deps_.decimalSeparator = ',';
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
  AppContext ctx_;
  QWidget main_;
  QComboBox* combo_ = nullptr;
  ScriptedDialogs dialogs_;
  std::optional<RegistryStore> registry_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 10, 0, 0)};
  ColourTables tables_ = DefaultColourTables();
  SettingsShellDeps deps_;
};

TEST_F(SettingsShellTest, StartUpLoadHandsTheGlobalsToTheShell) {
  std::ofstream(ctx_.appdir / "skarnel.ini")
      << "[server]\ntime=time.example.test\n[sql]\ndir=/data\ndb=a.sqb\n[main]\nsession=8\n"
         "[colors]\nactive=255\n";
  SettingsShell shell(deps_);
  shell.chooseAndLoad();
  EXPECT_EQ(ctx_.timeserver, "time.example.test");
  EXPECT_EQ(ctx_.sqldir, "/data");
  EXPECT_EQ(ctx_.sqldb, "a.sqb");
  // The load adds one to the stored 8.
  EXPECT_EQ(ctx_.sessionnumber, 9);
  EXPECT_FALSE(ctx_.pictureenable);
  EXPECT_EQ(combo_->currentText().toStdString(), "skarnel");
  // 255 fills only the lowest byte of the colour number, which becomes the first component: 255 /
  // 255 = 1, with the other two at 0.
  EXPECT_EQ(tables_.displaycolors[kColorActive], (ColorTriple{1, 0, 0}));
}

TEST_F(SettingsShellTest, ShutDownSaveWritesTheSessionAndNamedConfiguration) {
  SettingsShell shell(deps_);
  shell.chooseAndLoad();
  // Changed after the load, so the saved 30 proves that save() takes the number from the context
  // and not from what was loaded.
  ctx_.sessionnumber = 30;
  shell.save(ctx_.appdir / "skarnel.ini");
  EXPECT_EQ(IniFile(ctx_.appdir / "skarnel.ini").readString("main", "session"), "30");
  // This is 53.6 held in single precision and written with 15 significant digits; the comma comes
  // from deps_.decimalSeparator.
  EXPECT_EQ(IniFile(ctx_.appdir / "skarnel.ini").readString("position", "radar2y"), "53,5999984741211");
  combo_->setEditText("Night");
  shell.saveNamedConfiguration();
  EXPECT_TRUE(std::filesystem::exists(ctx_.appdir / "skarnel-config" / "Night.ini"));
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(SettingsShellTest, FailedSaveIsShown) {
  SettingsShell shell(deps_);
  shell.chooseAndLoad();
  dialogs_.answerMessage(DialogButton::Ok);
  // The parent folder does not exist, so the file cannot be created. The answer is queued
  // beforehand because the error box appears during save().
  shell.save(ctx_.appdir / "missing folder" / "skarnel.ini");
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.calls()[0].message.text, "Settings could not be saved.");
  EXPECT_EQ(dialogs_.calls()[0].message.icon, DialogIcon::Error);
}

}  // namespace
