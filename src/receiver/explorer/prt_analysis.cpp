/*
 * Measures how often pulse starts and pulse ends lie a given number of samples apart, and turns
 * the counts into a text report. CountPulseSpacings flags the edges and has CountSpacings fill a
 * short and a long table from the same flags. BuildPrtReport joins neighbouring half-microsecond
 * counts, finds the strongest long spacing, and writes the lines. SortedLines and
 * StatisticsFileText then work on those finished lines.
 */
#include "receiver/explorer/prt_analysis.h"

#include <algorithm>

#include "receiver/explorer/spacing_counts.h"

namespace pellwin {

namespace {

std::string ZeroPadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string CountAndMicros(std::int64_t score, int k) {
  // The count comes first with leading zeros, so sorting the lines as text sorts them by count, up
  // to five digits. Spacing k is in half microseconds: 43 prints as 00021.
  return ZeroPadLeft(std::to_string(score), 5) + " " + ZeroPadLeft(std::to_string(k / 2), 5);
}

// Round(score * 100 / best), halves to even.
std::int64_t Percent(std::int64_t score, std::int64_t best) {
  // For 1 of 8, 12.5 stays at the even 12; for 3 of 8, 37.5 goes up to 38. best must not be zero.
  const std::int64_t q = score * 100 / best;
  const std::int64_t twiceRest = 2 * (score * 100 % best);
  if (twiceRest > best || (twiceRest == best && q % 2 != 0)) return q + 1;
  return q;
}

}  // namespace

std::int64_t SpacingTable::count(int a) const {
  if (a >= kShortSpacingFirst && a <= kShortSpacingLast) {
    return shortCounts[static_cast<std::size_t>(a - kShortSpacingFirst)];
  }
  if (a >= kLongSpacingFirst && a <= kLongSpacingLast) {
    return longCounts[static_cast<std::size_t>(a - kLongSpacingFirst)];
  }
  // Spacings outside both tables count as zero, so callers need no range check of their own.
  return 0;
}

SpacingTable CountPulseSpacings(const std::uint16_t* samples, int n, int squelch) {
  std::vector<std::uint8_t> starts(static_cast<std::size_t>(std::max(n, 0)), 0);
  std::vector<std::uint8_t> ends(starts.size(), 0);
  auto loud = [&](int k) { return squelch < samples[k]; };
  // Comparing with the sample two back allows for a slow edge, and one clean edge sets two flags:
  // if samples 0 and 1 are quiet and 2 to 4 loud, both 2 and 3 are starts.
  for (int b = 2; b < n; ++b) starts[static_cast<std::size_t>(b)] = !loud(b - 2) && loud(b);
  const int lastEnd = n - kPulseEndMargin;
  for (int c = 0; c <= lastEnd; ++c) ends[static_cast<std::size_t>(c)] = loud(c) && !loud(c + 2);
  SpacingTable table;
  table.shortCounts = CountSpacings(starts.data(), ends.data(), n, kShortSpacingFirst, kShortSpacingLast);
  table.longCounts = CountSpacings(starts.data(), ends.data(), n, kLongSpacingFirst, kLongSpacingLast);
  return table;
}

std::string ShortSpacingLabel(int k) {
  const int micros = k / 2;
  // Two values of k share a microsecond, so 7 to 9 here means k from 14 to 19. The ranges don't
  // overlap, so the order of the tests doesn't matter.
  if (micros >= 7 && micros <= 9) return " (Mode A, P1->P3)";
  if (micros == 6) return " (Mode A, P2->P3)";
  if (k >= 40 && k <= 45) return " (Mode C, P1->P3)";
  if (micros == 19) return " (Mode C, P2->P3)";
  if (micros == 3) return " (Mode 1, P1->P3 -or- A/C, P1->P2)";
  if (micros == 5) return " (Mode 2, P1->P3)";
  return {};
}

PrtReport BuildPrtReport(const SpacingTable& table) {
  PrtReport report;
  auto score = [&](int k) { return table.count(k) + table.count(k + 1); };
  // The best score must be known before the long lines are written, as their dots are relative to
  // it. On a tie the shorter spacing stays.
  for (int k = kLongSpacingFirst; k < kLongSpacingLast; k += 2) {
    if (score(k) > report.bestScore) {
      report.bestScore = score(k);
      report.bestMicros = k / 2;
    }
  }
  for (int k = kShortSpacingFirst; k < kShortSpacingLast; k += 2) {
    if (score(k) > 10) report.lines.push_back(CountAndMicros(score(k), k) + ShortSpacingLabel(k));
  }
  for (int k = kLongSpacingFirst; k < kLongSpacingLast; k += 2) {
    if (score(k) <= 10) continue;
    // The strongest spacing gets 100 dots and one with half its score 50. A score above 10 got
    // this far, so bestScore can't be zero here.
    const auto dots = static_cast<std::size_t>(Percent(score(k), report.bestScore));
    report.lines.push_back(CountAndMicros(score(k), k) + " " + std::string(dots, '.'));
  }
  return report;
}

// Works on its own copy, so the report keeps its lines in order of spacing. The lowest counts come
// first.
std::vector<std::string> SortedLines(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines are passed separately from the report, so the file can show them in the order the
// caller chose, sorted or not.
std::string StatisticsFileText(int squelch, const std::string& folder, const PrtReport& report,
                               const std::vector<std::string>& shownLines) {
  std::string text = "Orlevo statistic analysis .... Squelch position : " + std::to_string(squelch) + "\r\n";
  text += "Directory: " + folder + "\r\n";
  text += std::string(42, '=') + "\r\n";
  text += "Topscorer: " + std::to_string(report.bestMicros) + " microsecs; hits: " +
          std::to_string(report.bestScore) + "\r\n";
  text += "\r\n";
  for (const std::string& line : shownLines) text += line + "\r\n";
  text += "\r\n";
  return text;
}

}  // namespace pellwin
