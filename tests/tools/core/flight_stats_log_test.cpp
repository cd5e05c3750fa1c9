/*
 * Checks the log of flight look-ups, first the text of one line and then what is appended to the
 * file. A fake clock fixes the time stamps and each file test works in a temporary folder. The
 * last two tests cover targets that cannot be written, where Write has to return without throwing
 * or hanging.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "platform/atomic_file.h"
#include "tools/core/flight_stats_log.h"

using namespace torvask;
namespace fs = std::filesystem;

namespace {

// Control characters are removed, not replaced: "A\r\nB\tC" becomes "ABC", so one entry stays one
// line. With an empty last text the line still ends in " - ".
TEST(FlightStatsLogTest, LineFormats) {
  EXPECT_EQ(FlightStatsLogLine("17.12.26 09:47:01", false, "DLH123", ""),
            "17.12.26 09:47:01 - Flight resolution failed on: DLH123 - ");
  EXPECT_EQ(FlightStatsLogLine("t", true, "DLH123", "ok"), "t - Flight resolved: DLH123 - ok");
  EXPECT_EQ(FlightStatsLogLine("t", false, "A\r\nB\tC", "x\ny"),
            "t - Flight resolution failed on: ABC - xy")
      << "control characters would break the line";
}

TEST(FlightStatsLogTest, AppendsWithTheZoneOffsetOfTheStartAndTheDateFormat) {
  const fs::path dir = MakeTempFolder("flightstats");
  // 2026-12-17 09:47:01 UTC; local time two hours ahead, as it was at start.
  FakeClock clock(Clock::TimePoint(std::chrono::seconds(1797500821)), 7200);
  // The log asks for the format through the callback at each write, so the change made between the
  // two writes shows in the second line. The stamp is 09:47:01 and not the local 11:47:01, and
  // 45000 ms later it is 09:47:46.
  std::string format = "dd.mm.yy";
  FlightStatsLog log(dir / "flightstats.log", clock, 7200, [&format] { return format; });
  log.Write(false, "DLH123", "");
  format = "yyyy-mm-dd";
  clock.advanceMs(45000);
  log.Write(false, "BAW45", "");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "flightstats.log", text));
  EXPECT_EQ(text,
            "17.12.26 09:47:01 - Flight resolution failed on: DLH123 - \r\n"
            "2026-12-17 09:47:46 - Flight resolution failed on: BAW45 - \r\n");
}

// Write returns nothing, so the test can check just that no exception escapes and that the missing
// folder is not created.
TEST(FlightStatsLogTest, AFailedWriteIsSilent) {
  const fs::path dir = MakeTempFolder("flightstats");
  FakeClock clock;
  FlightStatsLog log(dir / "missing-folder" / "flightstats.log", clock, 0, {});
  log.Write(false, "DLH123", "");
  EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

TEST(FlightStatsLogTest, ANamedPipeAsTheLogIsNotWaitedFor) {
  const fs::path dir = MakeTempFolder("flightstats");
  const fs::path pipe = dir / "flightstats.log";
  // An assertion, because without the pipe Write could create an ordinary file and the test would
  // prove nothing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  FakeClock clock;
  FlightStatsLog log(pipe, clock, 0, {});
  testing::internal::CaptureStderr();
  // Opening a pipe for writing normally blocks until somebody reads from it, which would freeze
  // the caller. Standard error is captured around this call because the refusal is reported there.
  EXPECT_TRUE(EndsWithoutWaitingOn(pipe, [&] { log.Write(false, "DLH123", ""); })) << "waited for a reader";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("flightstats.log was not written: it is a named pipe, not a regular file"), std::string::npos)
      << said;
  fs::remove_all(dir);
}

}  // namespace
