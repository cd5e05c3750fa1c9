#pragma once
// The flight-list pass as the display runs it on every feed tick: it reads
// the no-position list's buttons, both radar windows' colour lists and
// altitude limits and the control window's log switches, runs the pass,
// writes the log lines and hands the lines to the list window.
#include <QPointer>

#include "tools/windows/nopos_window.h"
#include "traffic/core/flight_lists.h"
#include "traffic/core/nopos_log.h"
#include "traffic/core/traffic_hooks.h"

namespace torvask {

struct ConsoleLists;
class RadarAssembly;

class DisplayFlightLists : public FlightLists {
 public:
  DisplayFlightLists(const RadarAssembly& radar, const ColourTables& colours, NoPositionLog& log,
                     const ConsoleLists& console);

  // The no-position list window; until it is set, only the log and the
  // colours are written.
  void setListWindow(TForm10* window) { window_ = window; }
  bool hasListWindow() const { return !window_.isNull(); }

  void UpdateFlightLists(FlightTable& table, TDateTime now, TDateTime uinactive,
                         TDateTime udrop) override;

  // Reads the list's buttons and the other windows' controls it takes;
  // throws std::logic_error naming a control that is missing.
  void ReadInputs(FlightListInputs& in) const;

 private:

  const RadarAssembly& radar_;
  const ColourTables& colours_;
  NoPositionLog& log_;
  const ConsoleLists& console_;
  QPointer<TForm10> window_;
  FlightListInputs inputs_;
  FlightListResult result_;  // its buffers are reused from tick to tick
};

}  // namespace torvask
