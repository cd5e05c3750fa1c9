// The close query: the quit question and the shut-down sequence.
#include "traffic/shell/shutdown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"

using namespace torvask;

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// Keeps the captions in the order they were set, plus two flags for the busy cursor and the
// timers. The methods with empty bodies leave no trace, so a test cannot check them. The fixed
// name from configName() is the one expected in the "Saving to evening.ini" caption.
class RecordingView : public ShellView {
 public:
  void installFailureFilter() override {}
  void processMessages() override {}
  void setMainCaption(const std::string& c) override { captions.push_back(c); }
  void setSplashStatus(const std::string&) override {}
  void setSplashTimeLabel(const std::string&) override {}
  void closeSplash() override {}
  void clearConfigCombo() override {}
  std::string configName() const override { return "evening"; }
  void setRadarCrossCursor() override {}
  void setNewLogLines(const std::vector<std::string>&) override {}
  void enableFeedTimer() override {}
  void restoreTopMost() override {}
  void setBusyCursor() override { busy = true; }
  void stopTimers() override { timersStopped = true; }
  void hideSquawkPopup() override {}
  void closeVisibleRadarWindows() override {}
  std::vector<std::string> captions;
  bool busy = false;
  bool timersStopped = false;
};

// One object plays the settings, traffic and tools parts, so their calls land in a single list and
// their order across the parts can be checked. Only file names are recorded, because the folder is
// made anew for the tests. Methods not overridden here fall back on the base classes.
class RecordingParts : public ShellSettings, public ShellTraffic, public ShellTools {
 public:
  void save(const fs::path& file) override { calls.push_back("save " + file.filename().string()); }
  void saveNamedConfiguration() override { calls.push_back("save named"); }
  void saveSbsConfig(const fs::path& file) override {
    calls.push_back("save sbs " + file.filename().string());
  }
  void expireAll() override { calls.push_back("expire"); }
  void logSessionEvent(const std::string& title, const std::string& message) override {
    calls.push_back("session " + title + " / " + message);
  }
  void closeSessionRecord() override { calls.push_back("close session"); }
  void closeAircraftDatabase() override { calls.push_back("close database"); }
  std::vector<std::string> calls;
};

class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("shutdown");
    registry = std::make_unique<RegistryStore>(dir / "registry");
    fs::create_directories(dir);
    ctx.appdir = dir;
    ctx.buildtext = "1.2.3.4";
    ctx.sessionnumber = 9;
    // Starts cleared so that the tests can tell the two answers apart: it stays false after No and
    // is true after Yes.
    ctx.flags.settingsbusy = false;
    hooks.settings = &parts;
    hooks.traffic = &parts;
    hooks.tools = &parts;
  }
  void TearDown() override { fs::remove_all(dir); }
  // The dependencies are put together at each call, so a test sets flags and queues its answer
  // first and then calls this.
  bool Query() { return QueryClose(ShutdownDeps{ctx, view, hooks, dialogs, registry.get()}); }
  // Gives nullopt when the key cannot be opened, which keeps "nothing was written" distinct from a
  // stored false.
  std::optional<bool> Active() const {
    auto key = registry->openKey(shell_text::kRegistryKey, false);
    return key ? key->readBool("Active") : std::nullopt;
  }

  fs::path dir;
  AppContext ctx;
  RecordingView view;
  RecordingParts parts;
  ShellHooks hooks;
  ScriptedDialogs dialogs;
  std::unique_ptr<RegistryStore> registry;
};

TEST_F(ShutdownTest, AsksTheQuitQuestion) {
  dialogs.answerMessage(DialogButton::No);
  // The result is ignored, as this test looks only at the question; the No answer keeps the
  // shut-down sequence from running.
  Query();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  // The reference points into the dialog log, so the size is asserted first and no further dialog
  // may be shown while it is in use.
  const MessageBoxRequest& ask = dialogs.calls()[0].message;
  EXPECT_EQ(ask.text, "Quit Skarnel Tavrix edition now?");
  EXPECT_EQ(ask.caption, "Skarnel Tavrix Edition");
  EXPECT_EQ(ask.icon, DialogIcon::Question);
  EXPECT_THAT(ask.buttons, ElementsAre(DialogButton::Yes, DialogButton::No));
}

TEST_F(ShutdownTest, NoKeepsTheProgramRunningAndTakesTheQuitMarksBack) {
  // Both marks are set beforehand, because otherwise the checks below would pass even if No left
  // them alone.
  ctx.flags.quitting = true;  // whatever marks the quit had set
  ctx.flags.quitrequested = true;
  dialogs.answerMessage(DialogButton::No);
  EXPECT_FALSE(Query());
  EXPECT_FALSE(ctx.flags.quitting);
  EXPECT_FALSE(ctx.flags.quitrequested);
  EXPECT_FALSE(ctx.flags.settingsbusy);
  EXPECT_FALSE(view.timersStopped);
  EXPECT_TRUE(view.captions.empty());
  // With No, not even the settings are saved: the answer is taken before the first step of the
  // sequence.
  EXPECT_TRUE(parts.calls.empty());
}

TEST_F(ShutdownTest, YesRunsTheSequence) {
  // A leftover temporary file, which the sequence must delete from the program folder.
  std::ofstream(dir / "~peerinfo.tmp.htm") << "x";
  dialogs.answerMessage(DialogButton::Yes);
  EXPECT_TRUE(Query());
  EXPECT_TRUE(ctx.flags.quitting);
  EXPECT_TRUE(ctx.flags.settingsbusy);
  EXPECT_TRUE(view.busy);
  EXPECT_TRUE(view.timersStopped);
  // ElementsAre compares the whole list, so an added, dropped or moved caption fails the test. A
  // new shut-down step with its own caption must be entered here too.
  EXPECT_THAT(view.captions,
              ElementsAre("Shutdown internet connections...", "Saving to skarnel.ini...",
                          "Saving to evening.ini", "Saving to skarnel.sbs.ini",
                          "Shutdown log files...", "Shutdown serial interface...",
                          "Clean up registry...", "Shutdown completed."));
  // The three saves come first, the main file before the named one, and the traffic is expired
  // after them. The database is not open here, so no session or database call may follow.
  EXPECT_THAT(parts.calls, ElementsAre("save skarnel.ini", "save named", "save sbs skarnel.sbs.ini",
                                       "expire"));
  EXPECT_FALSE(fs::exists(dir / "~peerinfo.tmp.htm"));
  // Compares with a stored false; a missing value would be nullopt and fail.
  EXPECT_EQ(Active(), std::optional<bool>(false));
}

TEST_F(ShutdownTest, OpenDatabaseIsClosedWithItsSessionRecords) {
  // This flag alone makes the difference from the plain sequence: with it set, three more calls
  // follow the four usual ones.
  ctx.flags.sqlactive = true;
  dialogs.answerMessage(DialogButton::Yes);
  Query();
  EXPECT_FALSE(ctx.flags.sqlactive);
  // The closing message must be logged while the session record and the database are still open,
  // so the order is message, record, database. The 9 is the session number from SetUp, written
  // without change.
  EXPECT_THAT(parts.calls,
              ElementsAre("save skarnel.ini", "save named", "save sbs skarnel.sbs.ini", "expire",
                          "session Skarnel Tavrix Edition 1.2.3.4 / Session terminated: 9",
                          "close session", "close database"));
  // Only the presence of the caption is checked, not its place among the others.
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "Closing SQL database ..."),
            view.captions.end());
}

TEST_F(ShutdownTest, RegistryThatCannotBeWrittenIsSkipped) {
  // A file where the store's folder should be: nothing can be created.
  const fs::path blocked = dir / "blocked";
  std::ofstream(blocked) << "x";
  // Goes straight to QueryClose, since Query() would pass the fixture's own store, which can be
  // written.
  RegistryStore unwritable(blocked);
  dialogs.answerMessage(DialogButton::Yes);
  EXPECT_TRUE(QueryClose(ShutdownDeps{ctx, view, hooks, dialogs, &unwritable}));
  // The last caption proves that the sequence went on to its end past the failed registry step.
  EXPECT_EQ(view.captions.back(), "Shutdown completed.");
}

}  // namespace
