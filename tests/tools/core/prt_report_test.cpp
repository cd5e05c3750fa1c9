/*
 * Checks the report made from a histogram of hits per PRT: which entries are listed, how the lists
 * are sorted, and the files they are written to. MakePrtReport does all the selecting and sorting
 * in memory, and WritePrtReport only puts the finished lines into a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "tools/core/prt_report.h"

using namespace torvask;
namespace fs = std::filesystem;

namespace {

// The histogram is indexed from kPrtFirst, not from 0. The bins given must lie within its
// kPrtCount entries, as nothing checks them here.
PrtHistogram With(std::initializer_list<std::tuple<int, int, int>> bins) {
  PrtHistogram h(kPrtCount);
  for (const auto& [prt, hits, lsa] : bins) h[std::size_t(prt - kPrtFirst)] = {hits, lsa};
  return h;
}

std::string FileText(const fs::path& file) {
  std::string text;
  ReadWholeFile(file, text);
  return text;
}

TEST(PrtReportTest, BelowTwentyHitsNothingIsListedOrWritten) {
  const fs::path dir = MakeTempFolder("prt");
  const PrtReport report = MakePrtReport(With({{2500, 19, 3}}), 10);
  EXPECT_EQ(report.maxHits, 19);
  EXPECT_FALSE(report.listed);
  EXPECT_TRUE(report.byPrt.empty());
  // Having nothing to write counts as success, and no empty files are left behind.
  EXPECT_TRUE(WritePrtReport(dir, report));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(MakePrtReport(PrtHistogram(kPrtCount), 10).maxHits, 0) << "nothing fills it";
}

TEST(PrtReportTest, OnlyTimesAboveTheThresholdAreListed) {
  const fs::path dir = MakeTempFolder("prt");
  const PrtReport report =
      MakePrtReport(With({{2000, 11, 7}, {3003, 100, 45}, {12099, 10, 2}, {19999, 57, 120}}), 10);
  // 10 % of the 100 hits gives a threshold of 10. An entry must be above it, so 12099 with exactly
  // 10 hits is left out and 2000 with 11 stays.
  EXPECT_EQ(report.maxHits, 100);
  EXPECT_EQ(report.threshold, 10);
  EXPECT_EQ(report.byPrt, (std::vector<std::string>{"2000 00011 7", "3003 00100 45", "19999 00057 120"}));
  // The sort key comes first and is padded with zeros, so that text order equals number order.
  // Unpadded, 100 would come before 11.
  EXPECT_EQ(report.byHits, (std::vector<std::string>{"00011 2000 7", "00057 19999 120", "00100 3003 45"}));
  EXPECT_EQ(report.byLsa, (std::vector<std::string>{"007 2000 11", "045 3003 100", "120 19999 57"}));
  EXPECT_EQ(report.csv, (std::vector<std::string>{"2000;11;7", "3003;100;45", "19999;57;120"}));
  ASSERT_TRUE(WritePrtReport(dir, report));
  EXPECT_EQ(FileText(dir / "prt.csv"), "2000;11;7\r\n3003;100;45\r\n19999;57;120\r\n");
  EXPECT_EQ(FileText(dir / "prt-prt.txt"), "2000 00011 7\r\n3003 00100 45\r\n19999 00057 120\r\n");
  EXPECT_EQ(FileText(dir / "prt-hits.txt"), "00011 2000 7\r\n00057 19999 120\r\n00100 3003 45\r\n");
  EXPECT_EQ(FileText(dir / "prt-lsa.txt"), "007 2000 11\r\n045 3003 100\r\n120 19999 57\r\n");

  // A second report replaces the files.
  ASSERT_TRUE(WritePrtReport(dir, MakePrtReport(With({{4000, 30, 1}}), 20)));
  EXPECT_EQ(FileText(dir / "prt.csv"), "4000;30;1\r\n");
}

TEST(PrtReportTest, ThresholdRoundsHalvesToEven) {
  // 25 * 10 % = 2.5 -> 2; 35 * 10 % = 3.5 -> 4.
  EXPECT_EQ(MakePrtReport(With({{2000, 25, 0}}), 10).threshold, 2);
  EXPECT_EQ(MakePrtReport(With({{2000, 35, 0}}), 10).threshold, 4);
}

}  // namespace
