#pragma once
// The PRT analyzer: on one page of channel A, pulses are the samples above
// the squelch; it counts how often a pulse rising at b (sample b - 2 quiet,
// b loud) is followed a samples later by a pulse that ends (b + a loud,
// b + a + 2 quiet), for short spacings a = 4..120 (interrogation modes) and
// long ones a = 2000..40,000 (1..20 ms: the repetition time of nearby
// interrogators). Falling ends count only up to 2051 samples before the page
// end.
//
// The result is a list of lines (count, spacing in microseconds, a mode
// label or a bar of dots relative to the best long spacing), the best
// spacing and its score, and the text of the statistics file.
#include <cstdint>
#include <string>
#include <vector>

#include "receiver/explorer/page_layout.h"

namespace pellwin {

inline constexpr int kShortSpacingFirst = 4;
inline constexpr int kShortSpacingLast = 120;
inline constexpr int kLongSpacingFirst = 2000;
inline constexpr int kLongSpacingLast = 40'000;
inline constexpr int kPulseEndMargin = 2051;

struct SpacingTable {
  std::vector<std::int64_t> shortCounts;  // index a - 4
  std::vector<std::int64_t> longCounts;   // index a - 2000
  // count(a) for a in either range, 0 elsewhere.
  std::int64_t count(int a) const;
};

// The counts of a page of n samples at a squelch (pulse: squelch < sample).
SpacingTable CountPulseSpacings(const std::uint16_t* samples, int n, int squelch);

struct PrtReport {
  std::vector<std::string> lines;  // in the order of the analysis
  std::int64_t bestScore = 1;
  int bestMicros = 0;
};

PrtReport BuildPrtReport(const SpacingTable& table);
// The mode label of a short spacing k (even, in samples), or "".
std::string ShortSpacingLabel(int k);
// The report's lines in ascending text order.
std::vector<std::string> SortedLines(std::vector<std::string> lines);

// The statistics file, lines ending CR LF.
std::string StatisticsFileText(int squelch, const std::string& folder, const PrtReport& report,
                               const std::vector<std::string>& shownLines);

}  // namespace pellwin
