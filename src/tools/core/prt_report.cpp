/*
 * Builds the whole report in memory first and writes it in a separate step. MakePrtReport goes
 * through the histogram once for the largest count and again to list the bins above the threshold
 * derived from it; WritePrtReport saves the four lists as they stand.
 */
#include "tools/core/prt_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/atomic_file.h"

namespace torvask {

namespace {

// Delphi's Format("%n.nd"): at least n digits, zero-filled.
std::string Digits(int value, int count) {
  char text[24];
  std::snprintf(text, sizeof text, "%.*d", count, value);
  return text;
}

bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteFileAtomically(file, text);
}

}  // namespace

PrtReport MakePrtReport(const PrtHistogram& histogram, int sliderPercent) {
  PrtReport report;
  for (const PrtBin& bin : histogram) report.maxHits = std::max(report.maxHits, int(bin.hits));
  // The early return leaves listed false and the lists empty, so WritePrtReport leaves existing
  // files alone.
  if (report.maxHits < kPrtMinimumMax) return report;
  report.listed = true;
  // With a largest count of 50 and the slider at 5, 2.5 rounds to 2, so bins from 3 hits up are
  // listed.
  report.threshold =
      static_cast<int>(std::nearbyint(double(report.maxHits) * sliderPercent / 100.0));
  const int count = std::min<int>(kPrtCount, static_cast<int>(histogram.size()));
  for (int k = 0; k < count; ++k) {
    const PrtBin& bin = histogram[static_cast<std::size_t>(k)];
    if (bin.hits <= report.threshold) continue;
    const int prt = kPrtFirst + k;
    report.csv.push_back(std::to_string(prt) + ";" + std::to_string(bin.hits) + ";" +
                         std::to_string(bin.lsa));
    report.byPrt.push_back(Digits(prt, 4) + " " + Digits(bin.hits, 5) + " " + std::to_string(bin.lsa));
    report.byHits.push_back(Digits(bin.hits, 5) + " " + Digits(prt, 4) + " " + std::to_string(bin.lsa));
    report.byLsa.push_back(Digits(bin.lsa, 3) + " " + Digits(prt, 4) + " " + std::to_string(bin.hits));
  }
  // The zero-filled first field makes text order follow number order, "00042" before "00130", as
  // long as the value fits the field's width.
  std::sort(report.byHits.begin(), report.byHits.end());
  std::sort(report.byLsa.begin(), report.byLsa.end());
  return report;
}

bool WritePrtReport(const std::filesystem::path& folder, const PrtReport& report) {
  if (!report.listed) return true;
  bool ok = WriteLines(folder / "prt.csv", report.csv);
  // The call stands before "&& ok" so that one failed file does not keep the next from being
  // written.
  ok = WriteLines(folder / "prt-prt.txt", report.byPrt) && ok;
  ok = WriteLines(folder / "prt-hits.txt", report.byHits) && ok;
  ok = WriteLines(folder / "prt-lsa.txt", report.byLsa) && ok;
  return ok;
}

}  // namespace torvask
