#pragma once
// The 2000 ms statistics tick of the receiver: callback and frame rates,
// the noise threshold read-out, the tray tip, the ageing of the aircraft
// table, the decode pass with the aircraft list, and the Mode A/C code list
// with its decay. It returns the texts the main window shows; the window
// switches the lights and fills its status bar, tray tip and list from them.
//
// GUI thread only. The table is aged and decoded under its lock (by
// FlightTable::AgeFlightTable and DecodePass).
//
// The window gathers each tuner's counts with TakeTunerCounts, switches its
// lights off and on (the packet lights come from the same call), runs Tick and
// shows what it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "receiver/table/aircraft_list.h"
#include "receiver/device/capture_ring.h"
#include "receiver/table/frame_entry.h"
#include "receiver/table/flight_table.h"
#include "receiver/table/list_log.h"
#include "receiver/demod/modeac_demod.h"
#include "receiver/demod/noise.h"

namespace pellwin {

struct TunerCounts {
  std::uint32_t callbacks = 0;  // reader callbacks of the last tick
  std::uint32_t frames = 0;     // accepted frames of the last tick
};

// One tuner's counts of the last two seconds, each read and reset at once:
// the reader callbacks (none before START: ring null), the accepted frames,
// and then the number of packet lights to switch on (which resets the frame
// count, so it comes last).
TunerCounts TakeTunerCounts(CaptureRing* ring, FrameEntry& entry, Tuner tuner, int& lights);

// Copies of the controls the tick reads.
struct StatisticsInput {
  TunerCounts tunerA, tunerB;
  bool listDown = true;      // "List" (sblist) down
  bool modeSA = true;        // tuner A "MODE-S" down
  bool modeACA = false;      // tuner A "MODE-AC" down
  bool mainVisible = true;   // the main window is shown
};

struct StatisticsOutput {
  std::string panel0, panel1;  // tuner A: "<n>/sec "
  std::string panel5, panel6;  // tuner B
  // Set only in ticks with noise estimates from tuner A:
  std::optional<std::string> panel2;   // "THR: <t>db [<avg>]"
  std::optional<std::string> trayTip;  // "Pellwin: " + panel 1
  // Set when the aircraft list pass ran: "A/C: <count>". The window then
  // moves the keyboard focus from the list to START.
  std::optional<std::string> panel4;
  // When set, the list is cleared and takes these lines (already in order;
  // sorted lines carry their key before "#").
  std::optional<std::vector<ListEntry>> list;
  bool listSorted = false;
};

// "<Round(count / 2)>/sec ".
std::string RateText(std::uint32_t countOfTwoSeconds);
// The noise read-out of an average magnitude: "THR: " + Round(10 log10((avg /
// 128 * 0.001)^2) + 5) + "db [" + Round(avg) + "]". An average of 0 has no
// threshold: "THR: ---db [0]".
std::string ThresholdText(double averageNoise);

class StatisticsTimer {
 public:
  // Everything must outlive the timer.
  StatisticsTimer(FlightTable& table, ModeACTables& modeAC, NoiseStatistics& noiseA, NoiseStatistics& noiseB);

  StatisticsOutput Tick(const StatisticsInput& in);

  // A click on the list freezes or thaws the aircraft list.
  void ListClick() { frozen_ = !frozen_; }
  // Ctrl + mouse button on the list's first line: a one-shot sort by the
  // column under x (pixels).
  void RequestSort(int x);
  bool frozen() const { return frozen_; }
  bool sortRequested() const { return sortRequested_; }
  int sortColumn() const { return sortColumn_; }

 private:
  void AircraftListPass(StatisticsOutput& out);
  void ModeACPass(bool listShown, StatisticsOutput& out);

  FlightTable& table_;
  ModeACTables& modeAC_;
  NoiseStatistics& noiseA_;
  NoiseStatistics& noiseB_;
  bool frozen_ = false;
  bool sortRequested_ = false;
  int sortColumn_ = 0;
  int modeACTicks_ = 0;
};

}  // namespace pellwin
