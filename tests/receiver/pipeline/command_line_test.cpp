/*
 * Checks how command line arguments become ReceiverSwitches and how the program path is cut from a
 * whole command line. Each test walks a local table and streams the row's input into the failure
 * message, because a plain loop does not tell which row failed.
 */
#include "receiver/pipeline/command_line.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

struct FlagCase {
  std::vector<std::string> args;
  // Pointer to the one switch a row looks at, so a single loop can check different members through
  // s.*c.flag.
  bool ReceiverSwitches::*flag;
  bool expected;
};

TEST(ReceiverSwitches, FlagsWithDashOrSlashInAnyCase) {
  const FlagCase cases[] = {
      {{"-run"}, &ReceiverSwitches::run, true},
      {{"/RUN"}, &ReceiverSwitches::run, true},
      {{"run"}, &ReceiverSwitches::run, false},
      {{"--run"}, &ReceiverSwitches::run, false},
      {{"-running"}, &ReceiverSwitches::run, false},
      {{"-Min"}, &ReceiverSwitches::min, true},
      {{"-nonag"}, &ReceiverSwitches::nonag, true},
      {{"/ExitDialog"}, &ReceiverSwitches::exitdialog, true},
      {{"-avr"}, &ReceiverSwitches::avr, true},
      {{"-cntr"}, &ReceiverSwitches::cntr, true},
      {{"-HTTP"}, &ReceiverSwitches::http, true},
      {{"-30003"}, &ReceiverSwitches::port30003, true},
      {{"-newp"}, &ReceiverSwitches::newp, true},
      {{"-eeprom"}, &ReceiverSwitches::eeprom, true},
      {{"/multilat1"}, &ReceiverSwitches::multilat1, true},
      {{"-nonag", "-http"}, &ReceiverSwitches::run, false},
  };
  for (const auto& c : cases) {
    ReceiverSwitches s = ParseReceiverSwitches(c.args);
    EXPECT_EQ(s.*c.flag, c.expected) << testing::PrintToString(c.args);
  }
}

// A number counts only if it is written exactly as a value from 0 to 65535 prints, so 040000 and
// +5 leave the default 0. When a switch is repeated, the greatest valid value wins in either
// order: 5 and 3 give 5, while 99999 and 7 give 7 because 99999 is out of range.
TEST(ReceiverSwitches, NumberSwitchesAsIfEveryValueWereTried) {
  const struct {
    std::vector<std::string> args;
    std::uint32_t portbase;
  } cases[] = {
      {{}, 0},
      {{"-portbase=40000"}, 40000},
      {{"/PortBase=1"}, 1},
      {{"-portbase=0"}, 0},
      {{"-portbase=65535"}, 65535},
      {{"-portbase=65536"}, 0},           // beyond the values tried
      {{"-portbase=040000"}, 0},          // no value is written that way
      {{"-portbase=+5"}, 0},
      {{"-portbase=-5"}, 0},
      {{"-portbase="}, 0},
      {{"-portbase=12x"}, 0},
      {{"portbase=5"}, 0},
      {{"-portbase=5", "-portbase=3"}, 5},  // the greater value is tried last
      {{"-portbase=3", "-portbase=5"}, 5},
      {{"-portbase=99999", "-portbase=7"}, 7},
  };
  for (const auto& c : cases) {
    ReceiverSwitches s = ParseReceiverSwitches(c.args);
    EXPECT_EQ(s.portbase, c.portbase) << testing::PrintToString(c.args);
    EXPECT_EQ(s.udptarget, 0u);
  }
  EXPECT_EQ(ParseReceiverSwitches({"-udptarget=31000", "-portbase=40000"}).udptarget, 31000u);
}

// Only a leading quoted path is cut off; an unquoted program name stays in the text. Quotes and
// trailing blanks are dropped from the rest, and a quote that is never closed leaves nothing.
TEST(ArgumentsText, QuotedProgramPathIsRemoved) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"\"C:\\Program Files\\pellwin.exe\" -run -nonag", "-run -nonag"},
      {"\"/opt/pellwin\"", ""},
      {"pellwin -run", "pellwin -run"},
      {"\"/opt/pellwin\" -a \"b\"  ", "-a b"},
      {"\"unclosed -run", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentsText(c.line), c.expected) << c.line;
  // The round trip works only if CommandLineText puts the program path in quotes, since
  // ArgumentsText keeps an unquoted one.
  EXPECT_EQ(ArgumentsText(CommandLineText({"/opt/pellwin", "-run", "-portbase=5"})),
            "-run -portbase=5");
}

}  // namespace
