/*
 * Counts gathered over two seconds become display texts, and the same tick drives the upkeep of
 * both tables. Tick fills the rates first and stops there unless tuner A has noise estimates;
 * otherwise it ages the flight table, then runs the aircraft pass and the Mode A/C pass as their
 * switches allow. List clicks and sort requests only set flags, which the next aircraft pass
 * reads.
 */
#include "receiver/table/statistics.h"

#include <algorithm>
#include <cmath>

#include "receiver/table/decode_pass.h"
#include "receiver/decoder/receiver_text.h"

namespace pellwin {

namespace {

std::string RoundedText(double value) {
  const double rounded = std::nearbyint(value);  // halves to even
  return std::to_string(static_cast<long long>(rounded));
}

}  // namespace

// Halves go to the even number: a count of 5 gives "2/sec ", a count of 7 gives "4/sec ".
std::string RateText(std::uint32_t countOfTwoSeconds) {
  return RoundedText(countOfTwoSeconds / 2.0) + "/sec ";
}

std::string ThresholdText(double averageNoise) {
  if (!(averageNoise > 0.0)) return "THR: ---db [0]";  // log10(0) has no value
  const double ratio = averageNoise / 128.0 * 0.001;
  // An average of 128 gives ratio 0.001, squared 1e-6, so -60 + 5 = -55: "THR: -55db [128]".
  const double threshold = 10.0 * Log10(ratio * ratio) + 5.0;
  return "THR: " + RoundedText(threshold) + "db [" + RoundedText(averageNoise) + "]";
}

TunerCounts TakeTunerCounts(CaptureRing* ring, FrameEntry& entry, Tuner tuner, int& lights) {
  TunerCounts counts;
  counts.callbacks = ring ? ring->takeCallbackCount() : 0;
  counts.frames = entry.acceptedCount(tuner);
  lights = entry.TakePacketRate(tuner);
  return counts;
}

StatisticsTimer::StatisticsTimer(FlightTable& table, ModeACTables& modeAC, NoiseStatistics& noiseA,
                                 NoiseStatistics& noiseB)
    : table_(table), modeAC_(modeAC), noiseA_(noiseA), noiseB_(noiseB) {}

void StatisticsTimer::RequestSort(int x) {
  sortColumn_ = SortColumnAt(x);
  sortRequested_ = true;
}

StatisticsOutput StatisticsTimer::Tick(const StatisticsInput& in) {
  StatisticsOutput out;
  out.panel0 = RateText(in.tunerA.callbacks);
  out.panel1 = RateText(in.tunerA.frames);
  out.panel5 = RateText(in.tunerB.callbacks);
  out.panel6 = RateText(in.tunerB.frames);

  // Without noise estimates tuner A has not run its decoder (tuned away from
  // 1090 MHz, or stopped): nothing else changes.
  if (noiseA_.count == 0) return out;

  const double average = static_cast<double>(noiseA_.total) / static_cast<double>(noiseA_.count);
  out.panel2 = ThresholdText(average);
  // Restarted after the average is taken, so each read-out covers only the noise gathered since
  // the previous one.
  noiseA_.Reset();
  noiseB_.Reset();
  out.trayTip = "Pellwin: " + out.panel1;

  table_.AgeFlightTable();

  const bool anySbsClient = table_.sinks().AnySbsClient();
  const bool listShown = !in.listDown && (in.mainVisible || anySbsClient);
  const DecodeGate gate{
      .aged = true, .listUp = !in.listDown, .tunerAModeS = in.modeSA, .mainVisible = in.mainVisible};
  if (DecodeGateOpen(gate, anySbsClient)) AircraftListPass(out);
  // Runs after the aircraft pass, so when both fill the list the Mode A/C lines replace the
  // aircraft lines.
  if (in.modeACA) ModeACPass(listShown, out);
  return out;
}

void StatisticsTimer::AircraftListPass(StatisticsOutput& out) {
  // A frozen list still decodes, counts down marks and counts aircraft; only the lines are left
  // out, and out.list stays unset. A sort request overrides the freeze for one pass.
  const bool rebuild = !frozen_ || sortRequested_;
  const bool keyed = sortRequested_;
  std::vector<ListEntry> lines;
  int count = 0;
  if (rebuild) lines.push_back({std::string(keyed ? kSortedAircraftListHeader : kAircraftListHeader), -1});

  // The decode pass replays each aircraft's frames (sending its SBS lines);
  // then its marks are counted down and its line is built.
  DecodePass(table_, [&](int index, TFlight& f) {
    CountDownMarks(f);
    const AircraftLine line = BuildAircraftLine(f);
    ++count;
    if (rebuild) lines.push_back({keyed ? KeyedLine(line, sortColumn_) : line.text, index});
  });

  if (rebuild) {
    if (keyed) {
      // Equal keys keep the decode order. The header is sorted along with the aircraft lines.
      std::stable_sort(lines.begin(), lines.end(),
                       [](const ListEntry& a, const ListEntry& b) { return ListTextLess(a.text, b.text); });
    }
    out.list = std::move(lines);
    out.listSorted = keyed;
  }
  // Cleared only here, so a request made while the pass is gated off waits for the next one that
  // runs.
  sortRequested_ = false;
  out.panel4 = "A/C: " + std::to_string(count);
}

void StatisticsTimer::ModeACPass(bool listShown, StatisticsOutput& out) {
  if (listShown) {
    std::vector<ListEntry> lines;
    for (auto& text : ModeACCodeLines(modeAC_)) lines.push_back({std::move(text), -1});
    out.list = std::move(lines);
  }
  // Decays on every seventh pass, about 14 seconds apart, after the lines were built; ticks that
  // skip this pass don't count.
  if (++modeACTicks_ >= 7) {
    modeACTicks_ = 0;
    DecayModeACSightings(modeAC_);
  }
}

}  // namespace pellwin
