/*
 * Translates a key press in a radar window into calls on a RadarKeyTarget. RadarKeyDown handles
 * two Ctrl+Alt combinations itself and passes the rest to ApplyRow, whose switch runs the action
 * for the key and returns whether a new frame is needed. The redraw is then requested in one
 * place, after the action is complete. Letters and digits are matched by their virtual key codes,
 * which equal the uppercase letter and digit characters.
 */
#include "radar/input/key_map.h"

#include "radar/frame/frame_inputs.h"
#include "radar/input/view_steps.h"
#include "traffic/settings/control_names.h"

namespace torvask {

namespace radar_input {

namespace {

using namespace radar_control;

// Lines of the layer lists the keys switch.
constexpr int kAllWaypoints = 0, kMicroWaypoints = 14, kUser5Waypoints = 20;
constexpr int kAllOutlines = 0;
constexpr int kBarShownHeight = 30, kBarFoldedHeight = 3;
constexpr int kActiveWindowPlace = 10;

bool CtrlAndAlt(ShiftState s) { return s.ctrl && s.alt; }

// Upper filter line up (7) or down (6), lower filter up (9) or down (8);
// the two never cross: a step past the other drags it along.
void StepFilter(RadarKeyTarget& t, std::uint16_t key) {
  const int upper = t.comboIndex(cbupper), lower = t.comboIndex(cblower);
  constexpr int kLast = radar_frame::kFilterGndItem;
  switch (key) {
    case '7':
      // Moving the upper line up or the lower line down only widens the range, so neither needs
      // the check that keys 6 and 9 make.
      if (upper > 0) t.setComboIndex(cbupper, upper - 1);
      break;
    case '6': {
      // Index 0 is the top line, and a negative index is left alone. With both at 4, key 6 moves
      // upper to 5 and then pulls lower to 5.
      const int moved = upper >= 0 && upper < kLast ? upper + 1 : upper;
      if (moved != upper) t.setComboIndex(cbupper, moved);
      if (moved >= 0 && lower >= 0 && lower < moved) t.setComboIndex(cblower, moved);
      break;
    }
    case '9': {
      // The mirror of key 6: with both at 3, lower goes to 2 and upper follows to 2.
      const int moved = lower > 0 ? lower - 1 : lower;
      if (moved != lower) t.setComboIndex(cblower, moved);
      if (moved >= 0 && upper >= 0 && moved < upper) t.setComboIndex(cbupper, moved);
      break;
    }
    case '8':
      if (lower >= 0 && lower < kLast) t.setComboIndex(cblower, lower + 1);
      break;
    default:
      break;
  }
}

void SetPanels(RadarKeyTarget& t, bool visible) {
  for (const char* panel : {Panel2, Panel3, Panel4}) t.setPanelVisible(panel, visible);
}

// Runs the row of the key; true when the window is to draw a new frame.
bool ApplyRow(RadarKeyTarget& t, std::uint16_t key, ShiftState shift) {
  KeyFields f = t.fields();
  switch (key) {
    case VK_F1: t.toggleHelpWindow(); return false;
    case VK_F4:
      if (shift.alt) t.quit();
      // False even after quit, so that no redraw is requested from a target told to close.
      return false;
    case VK_SPACE:
      // A negative height leaves the bar as it is. Other heights below 30 open it to 30, so a bar
      // at 15 unfolds rather than folds.
      if (const int height = t.panelHeight(pncp); height >= 0)
        t.setPanelHeight(pncp, height >= kBarShownHeight ? kBarFoldedHeight : kBarShownHeight);
      return false;
    case 'B': t.toggleListLine(cbwaypoints, kAllWaypoints); return true;
    case 'C':
      if (!shift.ctrl) return false;
      t.toggleDataInterfaceConfig();
      return true;
    case 'D': f.LabelsOff = !f.LabelsOff; return true;
    case 'F':
      if (shift.shift)
        t.toggleFreeze();
      else
        t.toggleNoPositionList();
      return true;
    case 'G': t.toggleListLine(cbcolors, radar_frame::kLineGlobalGrid); return true;
    case 'I':
      // Nothing changes when the target returns no box states.
      if (shift.shift)
        if (const auto boxes = t.weatherLabelBoxes())
          t.setWeatherLabelBoxes(NextWeatherLabelBoxes(*boxes));
      return false;
    case 'J': t.saveJpeg(false); return true;
    case 'L':
      // Ctrl+L opens the editor without switching the labels; plain L does the same as D.
      if (shift.ctrl) {
        t.showLabelEditor();
        return false;
      }
      f.LabelsOff = !f.LabelsOff;
      return true;
    case 'M':
      // With Shift, M shows the three panels and N hides them; only M has an action without Shift,
      // the centre mark.
      if (shift.shift)
        SetPanels(t, true);
      else
        f.CentreMarkOff = !f.CentreMarkOff;
      return true;
    case 'N':
      if (!shift.shift) return false;
      SetPanels(t, false);
      return true;
    case 'O': t.toggleListLine(cboutlines, kAllOutlines); return true;
    case 'P': t.saveJpeg(true); return true;
    case 'R': t.toggleListLine(cbcolors, radar_frame::kLineRadarRings); return true;
    case 'S': f.SeparationMode = NextSeparationMode(f.SeparationMode, true); return true;
    case 'T': t.toggleListLine(cbwaypoints, kUser5Waypoints); return true;
    case 'U': t.toggleButton(usercolorshowonly); return true;
    case 'V': t.toggleListLine(cbwaypoints, kMicroWaypoints); return true;
    case 'Z': f.HudOff = !f.HudOff; return true;
    case '1': t.showRadarWindow(1); return false;
    case '2': t.showRadarWindow(2); return false;
    case '6': case '7': case '8': case '9': StepFilter(t, key); return true;
    case VK_PRIOR: ZoomOutStep(f.camera); return true;
    case VK_NEXT: ZoomInStep(f.camera); return true;
    case VK_DOWN: LatitudeStep(f.camera, -1); return true;
    case VK_UP: LatitudeStep(f.camera, 1); return true;
    case VK_LEFT: LongitudeStep(f.camera, -1); return true;
    case VK_RIGHT: LongitudeStep(f.camera, 1); return true;
    default: return false;
  }
}

}  // namespace

// Steps through none, winds, winds with temperature, and back to none. Temperature without winds
// is outside this cycle and is returned unchanged.
WeatherLabelBoxes NextWeatherLabelBoxes(WeatherLabelBoxes boxes) {
  if (!boxes.winds && !boxes.temp) return {true, false};
  if (boxes.winds && !boxes.temp) return {true, true};
  if (boxes.winds && boxes.temp) return {false, false};
  return boxes;
}

std::string OpenGLDescriptorText(const std::string& vendor, const std::string& version,
                                 const std::string& renderer) {
  return "OEM: " + vendor + "\nVersion: " + version + "\nRenderer: " + renderer + "\n";
}

void RadarKeyDown(RadarKeyTarget& target, std::uint16_t key, ShiftState shift) {
  // Must come before ApplyRow, whose F row ignores Ctrl and Alt and would run its own action
  // instead. Both combinations return without a redraw.
  if (key == 'F' && CtrlAndAlt(shift)) {
    target.moveActiveWindowTo(kActiveWindowPlace, kActiveWindowPlace);
    return;
  }
  if (key == VK_OEM_COMMA && CtrlAndAlt(shift)) {
    target.showOpenGLDescriptor();
    return;
  }
  if (ApplyRow(target, key, shift)) target.redraw();
}

}  // namespace radar_input

}  // namespace torvask
