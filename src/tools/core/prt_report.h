#pragma once
// The PRT report of the control window: the histogram of pulse repetition
// times 2000 to 19999 (hits and LSA of each) written as three sorted lists
// and a CSV file, listing the times whose hits exceed a share of the
// largest count.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace torvask {

inline constexpr int kPrtFirst = 2000;
inline constexpr int kPrtCount = 18000;  // PRT values 2000 to 19999
inline constexpr int kPrtMinimumMax = 20;  // a smaller largest count gives no report

struct PrtBin {
  std::int32_t hits = 0;
  std::int32_t lsa = 0;
};
// Entry k holds PRT kPrtFirst + k; kPrtCount entries.
using PrtHistogram = std::vector<PrtBin>;

struct PrtReport {
  int maxHits = 0;
  bool listed = false;  // the largest count reached kPrtMinimumMax
  int threshold = 0;    // listed: hits above it
  std::vector<std::string> byPrt;   // "%4.4d PRT %5.5d hits LSA", in PRT order
  std::vector<std::string> byHits;  // "%5.5d hits %4.4d PRT LSA", sorted as text
  std::vector<std::string> byLsa;   // "%3.3d LSA %4.4d PRT hits", sorted as text
  std::vector<std::string> csv;     // "PRT;hits;LSA", in PRT order
};

// The report at a slider position of 1 to 20 (per cent of the largest
// count; the threshold rounds halves to even).
PrtReport MakePrtReport(const PrtHistogram& histogram, int sliderPercent);

// Replaces prt.csv, prt-prt.txt, prt-hits.txt and prt-lsa.txt in the
// folder; writes nothing for a report that lists nothing. False when a file
// could not be written.
bool WritePrtReport(const std::filesystem::path& folder, const PrtReport& report);

}  // namespace torvask
