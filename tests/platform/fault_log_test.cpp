/*
 * Sends faults through FaultLog, which writes each one with a time stamp to an error stream and to
 * a log file, and checks both texts. A fault is dropped when its place last reported the same
 * message. Trouble with the file must not keep the fault from the stream, nor make the caller
 * wait. The clock is a fake one, so the stamps are known exactly.
 */
#include "platform/fault_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/waits_on_pipe.h"
#include "folder_fixture.h"

namespace {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FaultLogTest : public FolderFixture {
 protected:
  std::filesystem::path file() const { return folder_ / "skarnel-error.log"; }
  FakeClock clock{UtcTimePoint(2026, 5, 1, 9, 5, 3)};
  std::ostringstream err;
};

TEST_F(FaultLogTest, EachPlaceIsWrittenOnceUntilItsMessageChanges) {
  using Report = std::pair<const char*, const char*>;
  // Each place remembers just its last message. For "tick", the messages x, y, y, x give the lines
  // x, y, x: the second y is a repeat, but the final x differs from the y before it.
  struct Case {
    const char* name;
    std::vector<Report> reports;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"a fault of every tick", {{"tick", "x"}, {"tick", "x"}, {"tick", "x"}}, {"tick: x"}},
      {"a changed message",
       {{"tick", "x"}, {"tick", "y"}, {"tick", "y"}, {"tick", "x"}},
       {"tick: x", "tick: y", "tick: x"}},
      {"two places", {{"frame 1", "x"}, {"frame 2", "x"}, {"frame 1", "x"}},
       {"frame 1: x", "frame 2: x"}},
      {"line breaks in a message", {{"tick", "two\nlines\r"}}, {"tick: two lines "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log appends, so lines of the previous case would otherwise still be in the file.
    std::filesystem::remove(file());
    std::ostringstream caseErr;
    FaultLog log(file(), caseErr, clock);
    for (const auto& [place, message] : c.reports) log.report(place, message);
    std::string expectErr, expectFile;
    // The stream gets bare line feeds and the file gets carriage return and line feed. Line breaks
    // inside a message become one space each, which keeps a fault on a single line.
    for (const char* line : c.lines) {
      expectErr += std::string("2026-05-01 09:05:03 ") + line + "\n";
      expectFile += std::string("2026-05-01 09:05:03 ") + line + "\r\n";
    }
    EXPECT_EQ(caseErr.str(), expectErr);
    EXPECT_EQ(FileText(file()), expectFile);
  }
}

TEST_F(FaultLogTest, AppendsToTheLogAsItStands) {
  std::ofstream(file(), std::ios::binary) << "earlier failure\r\n";
  FaultLog log(file(), err, clock);
  // 61 seconds turn 09:05:03 into 09:06:04, so the stamp must be taken when the fault is reported
  // and not when the log is built.
  clock.advanceMs(61000);
  log.report("feed tick, flight lists", "no control fodb.cbsavenopos");
  EXPECT_EQ(FileText(file()),
            "earlier failure\r\n"
            "2026-05-01 09:06:04 feed tick, flight lists: no control fodb.cbsavenopos\r\n");
}

TEST_F(FaultLogTest, WithoutItsFolderTheFaultStillReachesStandardError) {
  FaultLog log(folder_ / "gone" / "skarnel-error.log", err, clock);
  log.report("tick", "x");
  EXPECT_EQ(err.str(), "2026-05-01 09:05:03 tick: x\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "gone"));
}

// The fault still reaches standard error at once, and the file is named
// there once as not written.
TEST_F(FaultLogTest, ALogThatIsNoRegularFileIsLeftAlone) {
  // Opening a pipe for writing normally blocks until a reader appears, and none ever does here;
  // hence the guard around the reports below.
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "folder");
  const struct {
    const char* name;
    const char* problem;
  } rows[] = {
      {"pipe", "it is a named pipe, not a regular file"},
      {"/dev/null", "it is a character device, not a regular file"},
      {"folder", "it is a folder, not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Joining with an absolute path discards the left side, so the "/dev/null" row names the real
    // device.
    const std::filesystem::path path = folder_ / row.name;
    std::ostringstream caseErr;
    FaultLog log(path, caseErr, clock);
    // The notice about the unwritten file goes to the process's own standard error, apart from the
    // stream handed to the log, so it is captured separately.
    testing::internal::CaptureStderr();
    const bool ended = EndsWithoutWaitingOn(path, [&] {
      // The two reports differ, so neither is dropped as a repeat, yet the notice may appear only
      // once.
      log.report("tick", "x");
      log.report("frame", "y");
    });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the report waited for a reader";
    EXPECT_EQ(caseErr.str(), "2026-05-01 09:05:03 tick: x\n2026-05-01 09:05:03 frame: y\n");
    EXPECT_EQ(said, std::string(program_invocation_short_name) + ": " + path.string() +
                        " was not written: " + row.problem + "\n");
  }
}

TEST_F(FaultLogTest, CaughtFailuresGiveTheirText) {
  FaultLog log(file(), err, clock);
  try {
    throw std::logic_error("no control GLForm2.cbworld");
  } catch (...) {
    // reportCaught is given no exception and works on the one being handled, so it belongs inside
    // a catch block. A standard exception gives its own text; the thrown int has none and becomes
    // "unknown failure".
    log.reportCaught("frame");
  }
  try {
    throw 42;
  } catch (...) {
    log.reportCaught("tick");
  }
  EXPECT_EQ(err.str(),
            "2026-05-01 09:05:03 frame: no control GLForm2.cbworld\n"
            "2026-05-01 09:05:03 tick: unknown failure\n");
}

}  // namespace
