/*
 * Checks how a receiver list keeps its newest lines in memory and passes older ones to a log file,
 * which is read back from disk and compared byte for byte. The tests share a fixture with a fresh
 * folder, a fixed clock and a list writing into that folder. Lines can be added with the log on or
 * off; stopping the log writes out what is still in memory.
 */
#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "receiver/table/list_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pellwin;

namespace {

namespace fs = std::filesystem;

class ListLogTest : public testing::Test {
 protected:
  ~ListLogTest() override { fs::remove_all(folder); }
  void Fill(int count) {
    for (int n = 0; n < count; ++n) list.AddLogLine("line " + std::to_string(n));
  }
  std::string ReadLog() const {
    std::ifstream in(list.logPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path folder = MakeTempFolder("listlog");
  // 09:20:30 UTC plus 3600 seconds is 10:20:30 local time, hence the 102030 in the log's name.
  FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30), 3600};
  ReceiverList list{folder};
};

TEST_F(ListLogTest, LogIsNamedAfterTheLocalTimeAndStartsEmpty) {
  ASSERT_TRUE(list.StartLog(clock));
  EXPECT_EQ(list.logPath(), folder / "pell.win-261217-102030.log");
  EXPECT_TRUE(fs::exists(list.logPath()));
  EXPECT_EQ(fs::file_size(list.logPath()), 0u);
  EXPECT_TRUE(list.logOpen());
}

TEST_F(ListLogTest, OldestLinesMoveToTheLog) {
  ASSERT_TRUE(list.StartLog(clock));
  Fill(101);
  EXPECT_EQ(list.lines().size(), 101u);
  list.AddLogLine("new");
  ASSERT_EQ(list.lines().size(), 51u);
  EXPECT_EQ(list.lines().front().text, "line 51");
  EXPECT_EQ(list.lines().back().text, "new");
  const std::string log = ReadLog();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(log.rfind("line 0\r\nline 1\r\n", 0), 0u);
  EXPECT_TRUE(log.ends_with("line 50\r\n"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 51);
}

TEST_F(ListLogTest, WithoutLogTheOldestLinesAreDropped) {
  Fill(102);
  EXPECT_EQ(list.lines().size(), 51u);
  EXPECT_EQ(list.lines().front().text, "line 51");
}

TEST_F(ListLogTest, AircraftTableModeNeverTrims) {
  list.setListDown(false);
  Fill(300);
  EXPECT_EQ(list.lines().size(), 300u);
}

TEST_F(ListLogTest, StopLogWritesTheWholeList) {
  ASSERT_TRUE(list.StartLog(clock));
  Fill(3);
  EXPECT_TRUE(list.StopLog());
  EXPECT_FALSE(list.logOpen());
  EXPECT_EQ(ReadLog(), "line 0\r\nline 1\r\nline 2\r\n");
  Fill(1);
  EXPECT_TRUE(list.AppendAllToLog());  // off: nothing more
  EXPECT_EQ(ReadLog(), "line 0\r\nline 1\r\nline 2\r\n");
}

TEST_F(ListLogTest, UnwritableLogIsReported) {
  ReceiverList nowhere(folder / "missing" / "deeper");
  EXPECT_FALSE(nowhere.StartLog(clock));
  EXPECT_FALSE(nowhere.logOpen());
}

// A named pipe without a reader in place of the log, at its start or put
// there while it is on: the list never waits for a reader and says the log
// failed.
TEST_F(ListLogTest, ANamedPipeAsTheLogIsNotWaitedFor) {
  // Must equal the name StartLog derives from the fixture's clock, or the pipe would not stand in
  // the log's way.
  const fs::path pipe = folder / "pell.win-261217-102030.log";
  for (const bool whileOn : {false, true}) {
    SCOPED_TRACE(whileOn ? "while the log is on" : "at the start");
    ReceiverList caseList{folder};
    // mkfifo fails on an existing path, so the pipe of the previous pass has to go first.
    fs::remove(pipe);
    if (whileOn) {
      ASSERT_TRUE(caseList.StartLog(clock));
      fs::remove(pipe);
    }
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Starts as true so that the final check passes only if the call really ran and returned
    // false.
    bool written = true;
    EXPECT_TRUE(EndsWithoutWaitingOn(pipe, [&] {
      caseList.AddLogLine("line");
      written = whileOn ? caseList.StopLog() : caseList.StartLog(clock);
    })) << "waited for a reader";
    EXPECT_FALSE(written);
  }
}

TEST_F(ListLogTest, TakeLastLine) {
  std::string text;
  EXPECT_FALSE(list.TakeLastLine(text));
  Fill(2);
  const auto revision = list.revision();
  EXPECT_TRUE(list.TakeLastLine(text));
  EXPECT_EQ(text, "line 1");
  EXPECT_EQ(list.lines().size(), 1u);
  EXPECT_GT(list.revision(), revision);
}

}  // namespace
