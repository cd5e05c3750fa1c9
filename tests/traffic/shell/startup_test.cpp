// The start-up sequence against a recording view and recording parts.
#include "traffic/shell/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/fake_sntp_server.h"
#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Records what the start-up does to the windows, in one list with the parts.
struct Journal {
  // The prefixes "view:", "settings:" and "tools:" tell the sources apart; since all write here,
  // the position of an entry gives its order across them.
  std::vector<std::string> entries;
  void add(std::string e) { entries.push_back(std::move(e)); }
};

// Writes into a journal it does not own, so that journal must outlive it. The new log lines are
// kept in a field of their own, where a test can compare them as a list.
class RecordingView : public ShellView {
 public:
  explicit RecordingView(Journal& j) : j_(j) {}
  void installFailureFilter() override { j_.add("view:filter"); }
  void processMessages() override {}
  void setMainCaption(const std::string& c) override { j_.add("view:caption " + c); }
  void setSplashStatus(const std::string& t) override { j_.add("view:status " + t); }
  void setSplashTimeLabel(const std::string& t) override { j_.add("view:label3 " + t); }
  void closeSplash() override { j_.add("view:close splash"); }
  void clearConfigCombo() override { j_.add("view:clear cbconfig"); }
  std::string configName() const override { return "Standard"; }
  void setRadarCrossCursor() override {}
  void setNewLogLines(const std::vector<std::string>& lines) override { newlog = lines; }
  void enableFeedTimer() override { j_.add("view:feed timer"); }
  void restoreTopMost() override { j_.add("view:top"); }
  void setBusyCursor() override {}
  void stopTimers() override {}
  void hideSquawkPopup() override {}
  void closeVisibleRadarWindows() override {}
  std::vector<std::string> newlog;

 private:
  Journal& j_;
};

// Only the load is recorded; the other calls of the interface keep the behaviour of the base
// class.
class RecordingSettings : public ShellSettings {
 public:
  explicit RecordingSettings(Journal& j) : j_(j) {}
  void chooseAndLoad() override { j_.add("settings:load"); }

 private:
  Journal& j_;
};

// Reports a database as opened or not according to openResult, without touching the file. The day
// logs go into fields, the other calls into the journal.
class RecordingTools : public ShellTools {
 public:
  explicit RecordingTools(Journal& j) : j_(j) {}
  bool openAircraftDatabase(const fs::path& file) override {
    j_.add("tools:open " + file.filename().string());
    return openResult;
  }
  void logSessionEvent(const std::string& title, const std::string& message) override {
    j_.add("tools:session " + title + " / " + message);
  }
  void storeLocationRecord() override { j_.add("tools:location"); }
  void setLabelEditorDayLogs(const std::vector<std::string>& log,
                             const std::vector<std::string>& ais) override {
    dayLog = log;
    aisLog = ais;
  }
  bool openResult = true;
  std::vector<std::string> dayLog, aisLog;

 private:
  Journal& j_;
};

// Replaces the network query: run() notes the host and passes the prepared labels to the callback,
// one by one, before it returns.
class ScriptedTimeCheck : public ShellTimeCheck {
 public:
  std::vector<std::string> labels;
  std::string askedHost;
  void run(const std::string& host, const std::function<void(const std::string&)>& show) override {
    askedHost = host;
    for (const auto& l : labels) show(l);
  }
};

// Holds the context, the recording parts and the clock that a start-up needs. A test may call
// Run() several times; the journal, the steps and the context then carry over, so it must clear
// whatever would blur the next check.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("startup");
    fs::create_directories(dir);
    ctx.appdir = dir;
    ctx.versiontext = "1.2.3";
    ctx.buildtext = "1.2.3.4";
    ctx.sessionnumber = 7;
    // Collects the name of each step as the start-up reports it, which gives the list that the
    // order test compares.
    ctx.onStep = [this](const std::string& s) { steps.push_back(s); };
    hooks.settings = &settings;
    hooks.tools = &tools;
    hooks.timeCheck = &timeCheck;
    timeCheck.labels = {"Time check failed"};
  }
  void TearDown() override { fs::remove_all(dir); }
  void Run() { RunStartup(StartupDeps{ctx, view, hooks, clock}); }
  bool Has(const std::string& entry) const {
    return std::find(journal.entries.begin(), journal.entries.end(), entry) != journal.entries.end();
  }

  fs::path dir;
  AppContext ctx;
  // Declared before the view, settings and tools, because members are built in order of
  // declaration and these three bind a reference to it.
  Journal journal;
  RecordingView view{journal};
  RecordingSettings settings{journal};
  RecordingTools tools{journal};
  ScriptedTimeCheck timeCheck;
  ShellHooks hooks;
  // 23:30 UTC with an offset of 3600 seconds is 00:30 on 10 March in local time, so the UTC day
  // and the local day differ.
  FakeClock clock{UtcTimePoint(2026, 3, 9, 23, 30), 3600};
  std::vector<std::string> steps;
};

TEST_F(StartupTest, RunsItsStepsInOrder) {
  Run();
  // The full list in its order; a step that is added, renamed or moved must be changed here as
  // well.
  EXPECT_THAT(steps, ElementsAre("failure filter", "time zone", "data-source drivers", "map folders",
                                 "settings", "tables", "countries", "time check",
                                 "radar display data", "label editor", "splash", "cursors",
                                 "list colours", "settings ready", "day logs", "aircraft database",
                                 "caption", "route fetch timer", "picture panel", "feed timer",
                                 "scripts folder"));
  EXPECT_FALSE(ctx.flags.settingsbusy);
  EXPECT_TRUE(ctx.flags.startupdone);
  // The bias has the opposite sign to the clock's offset: 3600 s ahead of UTC gives -60 minutes.
  EXPECT_EQ(ctx.timeZoneBiasMin, -60);
  EXPECT_EQ(ctx.scriptsdir, dir / "skarnel-scripts");
  EXPECT_TRUE(Has("view:caption Skarnel Tavrix Edition V1.2.3"));
  EXPECT_TRUE(Has("view:feed timer"));
  // The combo is emptied before the settings are chosen and loaded.
  auto clear = std::find(journal.entries.begin(), journal.entries.end(), "view:clear cbconfig");
  auto load = std::find(journal.entries.begin(), journal.entries.end(), "settings:load");
  // If the combo was never cleared, the first search gives end(), which is not below anything, and
  // the test fails.
  EXPECT_LT(clear, load);
}

TEST_F(StartupTest, TimeCheckShowsServerAndEachLabel) {
  // The labels the time check shows, and whether the main window must be put on top again
  // afterwards, which goes with a found offset whether or not the adjustment works.
  struct Row {
    std::vector<std::string> labels;
    bool bringsTopMostBack;
  };
  const Row rows[] = {
      {{"Time check failed"}, false},
      {{"Time check passed"}, false},
      {{"Time offset found", "PC time adjusted"}, true},
      {{"Time offset found", "Time adjustment failed"}, true},
  };
  for (const Row& row : rows) {
    // The last label differs in each row, so a failure message names its row.
    SCOPED_TRACE(row.labels.back());
    journal.entries.clear();
    ctx.timeserver = "time.example";
    timeCheck.labels = row.labels;
    Run();
    EXPECT_EQ(timeCheck.askedHost, "time.example");
    // Built in journal order: the status line with the server, then each label, then the call that
    // restores top-most where the row asks for it.
    std::vector<std::string> expected = {"view:status Checking time... time.example"};
    for (const auto& l : row.labels) expected.push_back("view:label3 " + l);
    if (row.bringsTopMostBack) expected.push_back("view:top");
    auto first = std::find(journal.entries.begin(), journal.entries.end(), expected.front());
    ASSERT_NE(first, journal.entries.end());
    // Takes as many entries as expected, starting at the status line. The smaller of the two
    // lengths is used so that a journal that ends early gives a short list and a failed
    // comparison, not a read past its end.
    std::vector<std::string> got(first, first + std::min<std::ptrdiff_t>(
                                                    expected.size(), journal.entries.end() - first));
    EXPECT_THAT(got, ElementsAreArray(expected));
  }
}

TEST_F(StartupTest, SplashClosesOnlyWhenItsTimeIsOver) {
  Run();
  EXPECT_FALSE(Has("view:close splash"));
  // The flag is the only change between the two runs, so it alone decides whether the splash
  // closes.
  ctx.flags.splashelapsed = true;
  Run();
  EXPECT_TRUE(Has("view:close splash"));
}

TEST_F(StartupTest, FeedTimerStaysOffWhileQuitting) {
  ctx.flags.quitting = true;
  Run();
  EXPECT_FALSE(Has("view:feed timer"));
}

TEST_F(StartupTest, DatabaseOpensOnlyWhenItsFileExists) {
  Run();
  // With no folder or name set in the context, the file looked for is basestation.sqb in the
  // program folder.
  EXPECT_FALSE(Has("tools:open basestation.sqb"));
  EXPECT_FALSE(ctx.flags.sqlactive);

  // The content does not matter, since the recording tools never read it; only the file's
  // existence counts.
  std::ofstream(dir / "basestation.sqb") << "x";
  Run();
  EXPECT_TRUE(ctx.flags.sqlactive);
  EXPECT_TRUE(Has("tools:session Skarnel Tavrix Edition 1.2.3.4 / Session started: 7"));
  EXPECT_TRUE(Has("tools:location"));

  // Cleared because the entries of the successful run would otherwise still be found by the check
  // for the location record.
  journal.entries.clear();
  // Now the file exists but does not open. The flag is still true from the run before, so the
  // start-up has to take it back, and it must not store the location.
  tools.openResult = false;
  Run();
  EXPECT_FALSE(ctx.flags.sqlactive);
  EXPECT_FALSE(Has("tools:location"));
}

TEST_F(StartupTest, DatabaseFolderFromSettings) {
  fs::create_directories(dir / "db");
  std::ofstream(dir / "db" / "planes.sqb") << "x";
  ctx.sqldir = (dir / "db").string();
  ctx.sqldb = "planes.sqb";
  Run();
  EXPECT_TRUE(Has("tools:open planes.sqb"));

  // A relative folder lies in the program folder, not in the working folder.
  journal.entries.clear();
  // The same folder given by its name alone; it has to lead to the same file as the absolute path
  // above.
  ctx.sqldir = "db";
  Run();
  EXPECT_TRUE(Has("tools:open planes.sqb"));
  EXPECT_EQ(DatabasePath(ctx), dir / "db" / "planes.sqb");
}

TEST_F(StartupTest, DayLogsOfTheUtcDay) {
  // Local time is already the next day; the files are named after the UTC day.
  fs::create_directories(dir / "skarnel-bst" / "log");
  fs::create_directories(dir / "skarnel-bst" / "ais-log");
  // The three files end their lines differently: with CR LF, with LF, and with no line end after
  // "new2". The lists must come out without line-end characters, without an empty last entry, and
  // with the unfinished last line kept.
  std::ofstream(dir / "skarnel-bst" / "log" / "20260309.log") << "a\r\nb\r\n";
  std::ofstream(dir / "skarnel-bst" / "ais-log" / "20260309.log") << "ais\n";
  std::ofstream(dir / "skarnel-bst" / "log" / "20260309.new.log") << "new1\nnew2";
  // A decoy named after the local day, which would be read if the start-up used local time.
  std::ofstream(dir / "skarnel-bst" / "log" / "20260310.log") << "wrong day\n";
  Run();
  EXPECT_THAT(tools.dayLog, ElementsAre("a", "b"));
  EXPECT_THAT(tools.aisLog, ElementsAre("ais"));
  EXPECT_THAT(view.newlog, ElementsAre("new1", "new2"));
}

TEST_F(StartupTest, MissingDayLogsGiveEmptyLists) {
  Run();
  EXPECT_THAT(tools.dayLog, IsEmpty());
  EXPECT_THAT(view.newlog, IsEmpty());
}

// Counts the attempts instead of changing the PC's clock, and reports success, which leads to the
// label "PC time adjusted".
class RecordingSetter : public TimeSetter {
 public:
  bool setUtc(Clock::TimePoint) override {
    ++calls;
    return true;
  }
  int calls = 0;
};

TEST(SntpShellTimeCheck, AsksTheServerAndSetsTheClockOnlyWhenOff) {
  struct Row {
    FakeSntpAnswer answer;
    std::vector<std::string> labels;
    int clockSets;
  };
  // The size of the offset decides, not its sign: 0.4 s passes, while -0.6 s sets the clock once.
  // A server that stays silent must never cause a change.
  const Row rows[] = {
      {FakeSntpAnswer::Offset(0.4), {"Time check passed"}, 0},
      {FakeSntpAnswer::Offset(-0.6), {"Time offset found", "PC time adjusted"}, 1},
      {FakeSntpAnswer::Silence(), {"Time check failed"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.labels.back());
    // Each row gets its own server, clock and setter, so the counts start at zero.
    FakeSntpServer server;
    server.setAnswer(row.answer);
    FakeClock clock{UtcTimePoint(2026, 5, 1)};
    RecordingSetter setter;
    SntpShellTimeCheck check(clock, setter, static_cast<std::uint16_t>(server.port()), 200);
    std::vector<std::string> labels;
    check.run("127.0.0.1", [&](const std::string& l) { labels.push_back(l); });
    EXPECT_EQ(labels, row.labels);
    EXPECT_EQ(setter.calls, row.clockSets);
  }
}

TEST(DayLogStem, IsYearMonthDay) {
  // Month and day are padded to two digits, so 5 January gives "0105", and a time just before
  // midnight still belongs to its day.
  EXPECT_EQ(DayLogStem(ToDateTime(UtcTimePoint(2026, 1, 5, 23, 59))), "20260105");
}

}  // namespace
