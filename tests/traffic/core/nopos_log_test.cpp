/*
 * Runs NoPositionLog on real files in a temporary folder made and removed around each fixture
 * test. Start takes the path of a .bst file, creates that file if it is absent, and opens an empty
 * log in the nopos folder beside it, with "np-" before the name. Append then adds lines to the log
 * until Stop. open() tells whether the log is switched on, not whether the last Append could
 * write.
 */
#include "traffic/core/nopos_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// A missing file also reads as an empty string, so an empty result alone does not prove that the
// file exists.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// GoogleTest builds a new fixture object for each test, so no test inherits a log that is still
// on.
class NoPositionLogTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempFolder("nopos-log"); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  NoPositionLog log;
};

TEST_F(NoPositionLogTest, StartMakesTheBstFileTheFolderAndAnEmptyLog) {
  const fs::path bst = dir / "20250307-090504.bst";
  ASSERT_TRUE(log.Start(bst));
  EXPECT_TRUE(log.open());
  EXPECT_EQ(log.file(), dir / "nopos" / "np-20250307-090504.bst");
  EXPECT_TRUE(fs::exists(bst));
  EXPECT_EQ(fs::file_size(log.file()), 0u);

  // The lines bring their own line ends; Append adds none and continues after what earlier calls
  // wrote.
  ASSERT_TRUE(log.Append({"one\r\n", "two\r\n"}));
  ASSERT_TRUE(log.Append({"three\r\n"}));
  EXPECT_EQ(Contents(log.file()), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(fs::file_size(bst), 0u) << "nothing writes into the .bst file";

  log.Stop();
  EXPECT_FALSE(log.open());
  EXPECT_FALSE(log.Append({"four\r\n"}));
  EXPECT_EQ(Contents(log.file()), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(NoPositionLogTest, ARepickedFileKeepsItsBstButEmptiesItsLog) {
  const fs::path bst = dir / "day.bst";
  Write(bst, "kept");
  fs::create_directories(dir / "nopos");
  Write(dir / "nopos" / "np-day.bst", "old lines\r\n");
  ASSERT_TRUE(log.Start(bst));
  EXPECT_EQ(Contents(bst), "kept");
  EXPECT_EQ(Contents(log.file()), "");
}

// Append must not create the file again. It reports the loss by returning false, but open() stays
// true, so callers cannot learn of a failed write from open().
TEST_F(NoPositionLogTest, ARemovedLogStaysRemoved) {
  ASSERT_TRUE(log.Start(dir / "day.bst"));
  fs::remove(log.file());
  EXPECT_FALSE(log.Append({"lost\r\n"}));
  EXPECT_FALSE(fs::exists(log.file()));
  EXPECT_TRUE(log.open()) << "the log stays on";
}

// Start makes the nopos folder but not the folder of the .bst file itself, and a failed Start
// leaves the log off.
TEST_F(NoPositionLogTest, StartFailsWhereNoFileCanBeMade) {
  EXPECT_FALSE(log.Start(dir / "missing-folder" / "day.bst"));
  EXPECT_FALSE(log.open());
}

// A named pipe without a reader as the log, or put in the log's place while
// it is on: nothing waits for a reader, and the log is neither reported as
// running nor written. A named pipe as an existing .bst file is never opened.
TEST_F(NoPositionLogTest, ANamedPipeInPlaceOfAFileIsNotWaitedFor) {
  const struct {
    const char* name;
    const char* bst;
    const char* pipe;  // below the test's folder
    // True where Start first runs on ordinary files and the pipe then takes the place of its log.
    bool pipeAfterStart;
    bool started;
    bool appended;
  } rows[] = {
      {"the .bst file", "pipe.bst", "pipe.bst", false, true, true},
      {"the log", "day.bst", "nopos/np-day.bst", false, false, false},
      {"the log while it is on", "on.bst", "nopos/np-on.bst", true, true, false},
  };
  // mkfifo creates no folders, and the second row needs its pipe under nopos before Start has run.
  fs::create_directories(dir / "nopos");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path pipe = dir / row.pipe;
    NoPositionLog caseLog;
    if (row.pipeAfterStart) {
      ASSERT_TRUE(caseLog.Start(dir / row.bst));
      // mkfifo fails on a name that exists, so the log that Start just made has to go first.
      fs::remove(pipe);
    }
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    // Preset to true for the last row, so that the block below does not call Start a second time
    // and only tests Append.
    bool started = row.pipeAfterStart, appended = false;
    // Opening a named pipe for writing normally blocks until some reader opens it, so both calls
    // are made under this check.
    EXPECT_TRUE(EndsWithoutWaitingOn(pipe, [&] {
      if (!started) started = caseLog.Start(dir / row.bst);
      appended = caseLog.Append({"line\r\n"});
    })) << "waited for a reader";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(started, row.started);
    EXPECT_EQ(appended, row.appended);
    const bool saysIt = said.find(pipe.string() + " was not written: it is a named pipe, not a regular file") !=
                        std::string::npos;
    // The message is expected exactly when the line was not appended. In the first row the pipe is
    // the .bst file and the log works, so nothing may be said.
    EXPECT_EQ(saysIt, !row.appended) << said;
  }
}

TEST(BstFileNameTest, LocalDateAndTime) {
  // Each part is padded with zeros, and the 900 milliseconds are cut off rather than rounded up to
  // second 05.
  EXPECT_EQ(BstFileNameAt(EncodeDateTime({2025, 3, 7, 9, 5, 4, 900})), "20250307-090504");
}

}  // namespace
