#pragma once
// The receiver's command-line switches. A switch is an argument beginning
// with "-" or "/" whose rest equals the switch name without regard to case.
// "portbase=N" and "udptarget=N" take N from 0 to 65535 written as plain
// decimal (no sign, no leading zero); when several are given the greatest N
// counts, as if every N were tried in turn and the last match kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellwin {

struct ReceiverSwitches {
  bool run = false;         // START by itself after start-up
  bool min = false;         // to the tray after the automatic START
  bool nonag = false;       // no instructions screen
  bool exitdialog = false;  // ask before STOP and close
  bool avr = false;         // AVR text frames instead of Beast binary
  bool cntr = false;        // time stamps in the list, wider list
  bool http = false;        // open the HTTP server
  bool port30003 = false;   // SBS server on 30003
  bool newp = false;        // alternative Mode A/C threshold
  bool eeprom = false;      // read by nothing
  bool multilat1 = false;   // read by nothing
  std::uint32_t portbase = 0;   // 0 = not given
  std::uint32_t udptarget = 0;  // 0 = not given
};

// args: the arguments without the program name.
ReceiverSwitches ParseReceiverSwitches(const std::vector<std::string>& args);

// True when one of args is the switch `name` ("-name" or "/name", any case).
bool HasSwitch(const std::vector<std::string>& args, std::string_view name);

// The "name=N" switch value: the greatest N of 0..65535 given, 0 when none.
std::uint32_t NumberSwitch(const std::vector<std::string>& args, std::string_view name);

// The command line as the list shows it: the characters from the first
// double quote to the next one (the quoted program path) are removed, every
// other double quote is removed, and the result is trimmed. A line without
// quotes stays whole.
std::string ArgumentsText(std::string_view commandLine);

// A command line rebuilt from argv: the program path in double quotes, then
// the arguments separated by blanks.
std::string CommandLineText(const std::vector<std::string>& argv);

}  // namespace pellwin
