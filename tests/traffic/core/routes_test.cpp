/*
 * Exercises RouteBook on small ini files in a temporary folder. A flight such as ABC123 is looked
 * up as key 123 in the files named after ABC, then under its whole name in console.rte2, which
 * also holds the user's routes. Routes that begin or end at HAM mark the entry as departure or
 * arrival and fill its text. GWI flights can also come from the schedule in gwi.txt, filtered by
 * the date of the fake clock.
 */
#include "traffic/core/routes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared, which matters here: routes_ needs dir_, and
// book needs dir_ and clock. The folder is made only after book exists, so RouteBook has to find
// its files at lookup.
class RoutesTest : public ::testing::Test {
 protected:
  RoutesTest() { fs::create_directories(routes_); }
  ~RoutesTest() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(routes_ / name, std::ios::binary) << text;
  }
  Tflight entry;
  // Process id and test name keep tests that run at the same time out of each other's folders.
  fs::path dir_ = fs::temp_directory_path() /
                  ("routes_test_" + std::to_string(::getpid()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path routes_ = dir_ / "skarnel-routes";
  // Wednesday 2026-12-16, 10:00 UTC.
  FakeClock clock{UtcTimePoint(2026, 12, 16, 10)};
  RouteBook book{dir_, clock};
};

TEST_F(RoutesTest, ArrivalAtHome) {
  Write("ABC.rte", "[routes]\r\n123=FRA-HAM\r\n");
  EXPECT_EQ(book.LookupRoute("ABC123", entry), "FRA-HAM");
  EXPECT_TRUE(entry.arrival);
  EXPECT_FALSE(entry.departure);
  EXPECT_EQ(entry.arrtext, "");  // "   /    " trims to "/"
}

TEST_F(RoutesTest, DepartureTexts) {
  Write("DLH.rte1", "[routes]\r\n400=HAM 0715-FRA 0820\r\n401=HAM-1200 LHR\r\n");
  EXPECT_EQ(book.LookupRoute("DLH400", entry), "HAM 0715-FRA 0820");
  EXPECT_TRUE(entry.departure);
  EXPECT_FALSE(entry.arrival);
  // The text is departure time, slash, destination, with four blanks for a part not found. "HAM
  // 0715" gives the time, but "FRA 0820" has the airport first and gives no destination; "1200
  // LHR" in the next route has it last and gives LHR.
  EXPECT_EQ(entry.deptext, "0715/    ");
  Tflight other;
  EXPECT_EQ(book.LookupRoute("DLH401", other), "HAM-1200 LHR");
  EXPECT_EQ(other.deptext, "    /LHR");
}

TEST_F(RoutesTest, ArrivalTextsWithTimes) {
  Write("ABC.rte", "[routes]\r\n1=FRA 0930-1100 HAM\r\n2=LHR 0800- HAM\r\n");
  EXPECT_EQ(book.LookupRoute("ABC1", entry), "FRA 0930-1100 HAM");
  // Here the origin comes first and the arrival time second: "FRA 0930" gives FRA and "1100 HAM"
  // gives 1100.
  EXPECT_EQ(entry.arrtext, "FRA/1100");
  Tflight other;
  book.LookupRoute("ABC2", other);
  EXPECT_EQ(other.arrtext, "LHR/    ");
}

TEST_F(RoutesTest, OrderOfFilesAndRefusals) {
  Write("ABC.rte", "[routes]\r\n123=XXX-eqYYY\r\n");
  // This file and console.rte2 both hold a usable route for ABC123, so the empty result shows that
  // a refused first hit ends the search.
  Write("ABC.rte1", "[routes]\r\n123=CDG-AMS\r\n");
  Write("console.rte2", "[routes]\r\nABC123=BCN-MAD\r\nXYZ9=OSL-ARN\r\n");
  EXPECT_EQ(book.LookupRoute("ABC123", entry), "");  // the first hit contains "eq"
  EXPECT_EQ(book.LookupRoute("XYZ9", entry), "OSL-ARN");
  // The first three characters must be letters, which neither AB1 nor A1C123 meets.
  EXPECT_EQ(book.LookupRoute("AB1", entry), "");
  EXPECT_EQ(book.LookupRoute("A1C123", entry), "");
  EXPECT_FALSE(entry.arrival || entry.departure);
}

TEST_F(RoutesTest, ScheduledFlightsOperatingToday) {
  // Day 46372 is 2026-12-16, a Wednesday (third mark).
  Write("gwi.txt",
        "[GWI123]\r\nF0=46000;46371;X;X;X;X;X;X;X;OLD-ONE\r\n"
        "F1=46300;46400;X;X;;X;X;X;X;MON-TUE\r\n"
        "F2=46300;46400;;;X;;;;;WED-ONLY\r\n");
  // The fields are first day, last day, seven weekday marks from Monday, and the route. F0 ended
  // on day 46371, one day too early; F1 covers the day but its third mark is empty; F2 has its X
  // there.
  EXPECT_EQ(book.LookupGwiRoute("123"), "WED-ONLY");
  EXPECT_EQ(book.LookupRoute("GWI123", entry), "WED-ONLY");
  EXPECT_EQ(book.LookupGwiRoute("999"), "");
}

TEST_F(RoutesTest, UserRoutesAreStoredAndDeleted) {
  // The flag chooses the side of the dash: true gives "HAM-", false gives "-FRA". The identifier
  // is stored in upper case, and a second call replaces the first route.
  ASSERT_TRUE(book.AddUserRoute("abc123", "HAM", true, entry));
  EXPECT_EQ(entry.route, "HAM-");
  EXPECT_EQ(IniFile(routes_ / "console.rte2").readString("routes", "ABC123"), "HAM-");
  Tflight fresh;
  EXPECT_EQ(book.LookupRoute("ABC123", fresh), "HAM-");
  ASSERT_TRUE(book.AddUserRoute("abc123", "FRA", false, entry));
  EXPECT_EQ(entry.route, "-FRA");
  book.DeleteUserRoute("abc123", entry);
  EXPECT_EQ(entry.route, "");
  EXPECT_FALSE(IniFile(routes_ / "console.rte2").hasKey("routes", "ABC123"));
}

TEST_F(RoutesTest, ChangedFilesAreReadAgain) {
  Write("ABC.rte", "[routes]\r\n123=FRA-HAM\r\n");
  Write("console.rte2", "[routes]\r\nXYZ9=OSL-ARN\r\n");
  EXPECT_EQ(book.LookupRoute("ABC123", entry), "FRA-HAM");
  EXPECT_EQ(book.LookupRoute("XYZ9", entry), "OSL-ARN");
  // Both files have been read by now, so an answer kept from before would show. The new route is
  // longer, so the file's size changes too.
  Write("ABC.rte", "[routes]\r\n123=MUC-HAM-X\r\n");
  EXPECT_EQ(book.LookupRoute("ABC123", entry), "MUC-HAM-X");
  ASSERT_TRUE(book.AddUserRoute("XYZ9", "HAM", false, entry));
  EXPECT_EQ(book.LookupRoute("XYZ9", entry), "-HAM");
  fs::remove(routes_ / "ABC.rte");
  EXPECT_EQ(book.LookupRoute("ABC123", entry), "");
}

// "=" would end the key, brackets could form a section header, ";" can start a comment and a line
// break would begin a new entry. A refusal must leave the entry as it was and create no file.
TEST_F(RoutesTest, UserRouteKeysThatWouldBreakTheFileAreRefused) {
  const char* bad[] = {"AB1", "&EI-ABC", "AB=C1", "[ABC1", "ABC1]", "AB;C1", "ABC\r\n1", "ABC1\n"};
  for (const char* id : bad) {
    entry.route = "keep";
    EXPECT_FALSE(book.AddUserRoute(id, "HAM", true, entry)) << id;
    EXPECT_EQ(entry.route, "keep") << id;
  }
  EXPECT_FALSE(book.AddUserRoute("ABC1", "HA\r\nM", true, entry));
  EXPECT_FALSE(fs::exists(routes_ / "console.rte2"));
}

}  // namespace
