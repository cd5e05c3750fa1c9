/*
 * Gathers the switches of the radar windows, the control window and, if present, the lists window,
 * builds the list lines from the flight table, and passes them to the log and the lists window.
 * UpdateFlightLists drives this, and ReadInputs must run before the lines are built. Inputs and
 * result are members, so their contents carry over between calls.
 */
#include "display/flight_lists_hookup.h"

#include <QAbstractButton>

#include "display/radar_assembly.h"
#include "display/radar_controls.h"
#include "tools/core/console_lists.h"
#include "tools/windows/nopos_window.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

namespace {

bool ButtonDown(const QWidget& window, const char* name) {
  return RequireControl<const QAbstractButton>(&window, name).isChecked();
}

void ReadRadarWindow(const QWidget& window, ListColourSwitches& colours, AltitudeLimitTexts& limits) {
  using namespace radar_frame;
  const RadarControls c = ReadRadarControls(window);
  colours.climbing = c.colorLines[kLineClimbing];
  colours.descending = c.colorLines[kLineDescending];
  // User colour k has its switch at kLineUserFirst + k, but its text at plain k.
  for (int k = 0; k < kListUserColours; ++k) {
    colours.user[std::size_t(k)] = c.colorLines[std::size_t(kLineUserFirst + k)];
    colours.userText[std::size_t(k)] = c.userColorTexts[std::size_t(k)];
  }
  limits.lower = AltitudeFilterItem(c.lowerIndex);
  limits.upper = AltitudeFilterItem(c.upperIndex);
}

}  // namespace

DisplayFlightLists::DisplayFlightLists(const RadarAssembly& radar, const ColourTables& colours,
                                       NoPositionLog& log, const ConsoleLists& console)
    : radar_(radar), colours_(colours), log_(log), console_(console) {}

void DisplayFlightLists::ReadInputs(FlightListInputs& in) const {
  if (window_) window_->FillListInputs(in);
  // Tag 1 fills slot 0, tag 2 slot 1. Without a window the loop leaves the slot untouched, so an
  // earlier call's values can remain.
  for (int tag : {1, 2})
    if (const TGLForm* form = radar_.window(tag))
      ReadRadarWindow(*form, in.colours[std::size_t(tag - 1)], in.limits[std::size_t(tag - 1)]);
  const QWidget& control = RequireTopLevelWindow(window_names::kControl);
  // With the log closed, the button's state does not count.
  in.logOpen = log_.open() && ButtonDown(control, log_control::spbbstfile);
  in.logWithoutPosition = ButtonDown(control, log_control::cbsavenopos);
  in.logUserColouredOnly = ButtonDown(control, log_control::cbselectedflight);
}

void DisplayFlightLists::UpdateFlightLists(FlightTable& table, TDateTime now, TDateTime uinactive,
                                           TDateTime udrop) {
  ReadInputs(inputs_);
  console_.ClearUnlessBusy();
  UpdateFlightListLines(table, colours_, inputs_, now, uinactive, udrop, result_);
  if (!result_.logLines.empty()) log_.Append(result_.logLines);
  // The lines are given away here, so nothing afterwards may rely on result_.lines.
  if (window_) window_->ShowLines(std::move(result_.lines), result_.caption);
}

}  // namespace torvask
