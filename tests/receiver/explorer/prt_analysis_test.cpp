/*
 * Checks the statistics of pulse spacings from samples to file text. CountPulseSpacings counts,
 * for each spacing, how often a pulse start and a pulse end lie that far apart; BuildPrtReport
 * merges the counts into microseconds and writes lines, and StatisticsFileText puts a heading
 * around them. Spacings are in samples, two to a microsecond, and run from 4 to 120 in the short
 * table and from 2000 to 40,000 in the long one. The fast counting is held against slow but plain
 * counts made here.
 */
#include "receiver/explorer/prt_analysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/pulse_page.h"
#include "receiver/explorer/spacing_counts.h"

using namespace pellwin;

namespace {

// count(a) word for word: positions 2 <= b <= n - 2051 - a with flag[b - 2]
// clear, flag[b] set, flag[b + a] set and flag[b + a + 2] clear. The loops
// are turned round (rising edges first) so a page of 44,000 samples takes a
// fraction of a second.
std::vector<std::int64_t> LiteralCounts(const std::vector<std::uint16_t>& page, int squelch, int first, int last) {
  const int n = static_cast<int>(page.size());
  // Strictly above: a sample equal to the squelch is no pulse.
  auto flag = [&](int k) { return squelch < page[static_cast<std::size_t>(k)]; };
  std::vector<std::int64_t> counts(static_cast<std::size_t>(last - first + 1), 0);
  // The limit for the smallest spacing, hence the widest one; the inner loop narrows it as a
  // grows. The highest index read, b + a + 2, is at most n - 2049, so it stays inside the page.
  for (int b = 2; b <= n - 2051 - first; ++b) {
    if (flag(b - 2) || !flag(b)) continue;
    for (int a = first; a <= last && b <= n - 2051 - a; ++a) {
      if (flag(b + a) && !flag(b + a + 2)) ++counts[static_cast<std::size_t>(a - first)];
    }
  }
  return counts;
}

void ExpectLiteralCounts(const std::vector<std::uint16_t>& page, int squelch, const std::string& name) {
  const SpacingTable table = CountPulseSpacings(page.data(), static_cast<int>(page.size()), squelch);
  // Entry 0 of a table is its smallest spacing, so index = spacing - 4 here and spacing - 2000 in
  // the long table.
  EXPECT_EQ(table.shortCounts, LiteralCounts(page, squelch, 4, 120)) << name;
  EXPECT_EQ(table.longCounts, LiteralCounts(page, squelch, 2000, 40'000)) << name;
}

TEST(PrtAnalysis, CountsEqualTheLiteralDefinitionOnShortPages) {
  {
    // Dense random flags: a third of the samples above the squelch.
    std::vector<std::uint16_t> page(44'000);
    // A fixed seed gives the same page on each run, and unsigned overflow simply wraps.
    std::uint32_t state = 12345;
    for (auto& v : page) {
      state = state * 1664525u + 1013904223u;
      v = (state >> 24) % 3 == 0 ? 200 : 5;
    }
    ExpectLiteralCounts(page, 12, "dense");
  }
  {
    // Pulses on the limits: rising at 2, ending at n - 2051, the page's last samples.
    std::vector<std::uint16_t> page(50'000, 0);
    const int n = static_cast<int>(page.size());
    // With n = 50,000, a start at n - 40,000 - 2051 = 7949 and an end at n - 2051 = 47,949 are
    // exactly 40,000 apart, the last place where the longest spacing still counts. n - 2050 is one
    // sample too late as an end.
    for (int k : {2, 3, 2002, 4002, n - 2051, n - 2050, n - 40'000 - 2051, n - 3, n - 1}) page[static_cast<std::size_t>(k)] = 100;
    ExpectLiteralCounts(page, 12, "limits");
  }
  PulsePageOptions o;
  o.samples = 60'000;
  o.pairs = 300;
  ExpectLiteralCounts(MakePulsePage(o), 12, "pairs and interrogator");
}

TEST(PrtAnalysis, SpacingCountsByTransformMatchPairCountsOverAWholePage) {
  // Every start with every end, counted pair by pair, against the block transform.
  std::vector<std::uint8_t> starts(kExplorerPageSamples, 0), ends(kExplorerPageSamples, 0);
  std::uint32_t state = 99;
  for (int k = 0; k < 3000; ++k) {
    state = state * 1664525u + 1013904223u;
    // Two draws may hit the same sample. The flag is then set once, and the lists below are built
    // from the flags, so both counts see it once.
    starts[state % kExplorerPageSamples] = 1;
    state = state * 1664525u + 1013904223u;
    ends[state % kExplorerPageSamples] = 1;
  }
  std::vector<int> startAt, endAt;
  for (int k = 0; k < kExplorerPageSamples; ++k) {
    if (starts[static_cast<std::size_t>(k)]) startAt.push_back(k);
    if (ends[static_cast<std::size_t>(k)]) endAt.push_back(k);
  }
  std::vector<std::int64_t> expected(38'001, 0);
  for (int s : startAt) {
    for (int e : endAt) {
      // Both limits belong to the range, which gives 38,001 entries; ends before their start give
      // a negative distance and drop out.
      if (e - s >= 2000 && e - s <= 40'000) ++expected[static_cast<std::size_t>(e - s - 2000)];
    }
  }
  EXPECT_EQ(CountSpacings(starts.data(), ends.data(), kExplorerPageSamples, 2000, 40'000), expected);
}

TEST(PrtAnalysis, ReplyPairsAndAFourMsInterrogator) {
  const std::vector<std::uint16_t> page = MakePulsePage(PulsePageOptions{});
  const PrtReport report = BuildPrtReport(CountPulseSpacings(page.data(), kExplorerPageSamples, 12));
  // 4 ms is 8000 samples, inside the long table.
  EXPECT_EQ(report.bestMicros, 4000);
  bool modeA = false;
  for (const std::string& line : report.lines) {
    // The label text is 22 characters long, so a longer line has a count in front of it. The count
    // itself is left open.
    if (line.size() > 22 && line.ends_with("00008 (Mode A, P1->P3)")) modeA = true;
  }
  EXPECT_TRUE(modeA);
  const std::string text = StatisticsFileText(12, "/data/", report, report.lines);
  EXPECT_NE(text.find("\r\nTopscorer: 4000 microsecs; hits: " + std::to_string(report.bestScore) + "\r\n"),
            std::string::npos);
  // The best line carries 100 dots.
  bool full = false;
  // Count and microseconds with their blanks take 12 characters. The dots are a percentage of the
  // best score, so the best line has 100.
  for (const std::string& line : report.lines) full = full || line == line.substr(0, 12) + std::string(100, '.');
  EXPECT_TRUE(full);
}

TEST(PrtAnalysis, AnEmptyPageGivesNoLinesAndBestScoreOne) {
  const std::vector<std::uint16_t> page(kExplorerPageSamples, 3);
  const PrtReport report = BuildPrtReport(CountPulseSpacings(page.data(), kExplorerPageSamples, 12));
  EXPECT_TRUE(report.lines.empty());
  // With nothing counted the best score is 1 and not 0, while the microseconds stay 0.
  EXPECT_EQ(report.bestScore, 1);
  EXPECT_EQ(report.bestMicros, 0);
}

TEST(PrtAnalysis, LinesOfAGivenTable) {
  SpacingTable table;
  table.shortCounts.assign(117, 0);
  table.longCounts.assign(38'001, 0);
  // Takes a spacing in samples. Values from 121 to 1999 belong to neither table and would index
  // before the start of the long one.
  auto set = [&](int a, std::int64_t v) {
    if (a <= 120) {
      table.shortCounts[static_cast<std::size_t>(a - 4)] = v;
    } else {
      table.longCounts[static_cast<std::size_t>(a - 2000)] = v;
    }
  };
  set(16, 11);       // 8 us, alone above 10
  set(12, 6);        // 6 us: 6 + 5
  set(13, 5);
  set(10, 10);       // 5 us: not above 10
  set(2400, 200);    // best: 1200 us, 200 + 0
  set(8000, 60);     // 4000 us: 60 + 41 = 101 -> 50.5% rounds to 50 (half to even)
  set(8001, 41);
  set(10'000, 3);    // 5000 us: 3 + 30 = 33 -> 16.5% rounds to 16
  set(10'001, 30);
  // Microsecond m adds up the samples 2m and 2m + 1, so 12 and 13 both count for 6. A short
  // spacing needs more than 10 hits for a line, and the short lines come before the long ones.
  const PrtReport r = BuildPrtReport(table);
  EXPECT_EQ(r.bestScore, 200);
  EXPECT_EQ(r.bestMicros, 1200);
  const std::vector<std::string> expected = {
      "00011 00006 (Mode A, P2->P3)",
      "00011 00008 (Mode A, P1->P3)",
      "00200 01200 " + std::string(100, '.'),
      "00101 04000 " + std::string(50, '.'),
      "00033 05000 " + std::string(16, '.'),
  };
  EXPECT_EQ(r.lines, expected);
  // Numbers are padded with zeros to a fixed width, so sorting the texts also sorts by hits.
  EXPECT_EQ(SortedLines({"00101 04000", "00011 00008", "00200 01200"}),
            (std::vector<std::string>{"00011 00008", "00101 04000", "00200 01200"}));

  // The body is the list passed last, not the lines in the report; the report supplies just the
  // best score and its spacing. Lines end in CR LF.
  EXPECT_EQ(StatisticsFileText(40, "/home/u/orlevo/", r, {"a", "b"}),
            "Orlevo statistic analysis .... Squelch position : 40\r\n"
            "Directory: /home/u/orlevo/\r\n"
            "==========================================\r\n"
            "Topscorer: 1200 microsecs; hits: 200\r\n"
            "\r\n"
            "a\r\n"
            "b\r\n"
            "\r\n");
}

TEST(PrtAnalysis, ModeLabelsOfShortSpacings) {
  struct Case {
    int k;
    const char* label;
  };
  // k is in samples: 14 to 18 is 7 to 9 microseconds, around the 8 of Mode A, and 40 to 44 is 20
  // to 22, around the 21 of Mode C. 46 and 20 lie just outside and get no label.
  const Case cases[] = {{14, " (Mode A, P1->P3)"}, {18, " (Mode A, P1->P3)"}, {12, " (Mode A, P2->P3)"},
                        {40, " (Mode C, P1->P3)"}, {44, " (Mode C, P1->P3)"}, {46, ""},
                        {38, " (Mode C, P2->P3)"}, {6, " (Mode 1, P1->P3 -or- A/C, P1->P2)"},
                        {10, " (Mode 2, P1->P3)"}, {4, ""}, {20, ""}};
  for (const Case& c : cases) EXPECT_EQ(ShortSpacingLabel(c.k), c.label) << c.k;
}

}  // namespace
