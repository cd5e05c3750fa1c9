/*
 * Holds the fixed text of a help window as a list of lines and builds the single line that depends
 * on the build text. The two functions share no state, and the list carries no version text, so a
 * caller that wants both asks for each.
 */
#include "tools/core/help_text.h"

namespace torvask {

const std::vector<std::string>& HelpLines() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and callers share one list. Empty strings stand for the blank lines between groups; the last
  // one leaves a blank line after the final entry.
  static const std::vector<std::string> lines = {
      "KEYBOARD",
      "=========",
      "F1 - HELP",
      "",
      "PGUP - Zoom map out",
      "PGDN - Zoom map in",
      "",
      "B - Show/hide waypoints",
      "F - Show/hide flight list",
      "G - Show/hide grid",
      "J - Save window as JPG",
      "M - Show/hide center mark",
      "O - Show/hide outlines",
      "R - Show/hide radar rings",
      "S - inc separation rings",
      "T - Show/hide map text (waypoints, navaids)",
      "U - Show user colored flights only on/off",
      "V - Show hide RNAV waypoints",
      "Z - Show/hide window text",
      "1 - Show window 1",
      "2 - Show window 2",
      "6 - dec upper filter altitude",
      "7 - inc upper filter altitude",
      "8 - dec lower filter altitude",
      "9 - inc lower filter altitude",
      "SPACE - Show/hide control panel",
      "CTRL+ALT+, - show OpenGL driver properties",
      "CTRL+ALT+F - move active window to (10,10)",
      "CTRL+C - SBS-1 config dialog",
      "CTRL+L - Label editor",
      "SHIFT+I - Show wind, temperature",
      "SHIFT+M - open all window menus",
      "SHIFT+N - close all window menus",
      "",
      "MOUSE",
      "=====",
      "MAP",
      "***",
      "left hold/release - pan map",
      "double click - center map",
      "wheel - zoom map in/out",
      "",
      "FLIGHTS",
      "***********",
      "hover over target - show extended label + flightstrip",
      "left click on target - hold extended label + QDR",
      "ctrl over target - show QDR",
      "right on target - rotate flight label",
      "ctrl+right on target - center map on flight/release",
      "",
  };
  return lines;
}

std::string HelpVersionLine(const std::string& buildtext) { return "Version/Build: " + buildtext; }

}  // namespace torvask
