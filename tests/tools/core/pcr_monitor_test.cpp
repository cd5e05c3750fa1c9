/*
 * Checks how a radio frequency is read from a received datagram, how its label is found in the INI
 * file, and when a timer should show it. PcrFrequencyWatch keeps state between ticks, so its
 * checks depend on their order.
 */
#include <gtest/gtest.h>

#include "tools/core/pcr_monitor.h"

using namespace torvask;

namespace {

TEST(PcrMonitorTest, FrequencyOfADatagram) {
  struct Case {
    const char* datagram;
    std::optional<std::string> frequency;
  };
  // K0 is followed by a 0, three digits before the point and three after it. Some last pairs are
  // mapped: K00136083x reads 136.083, and 83 becomes 85.
  const Case cases[] = {
      {"G0K0011800800", "118.010"},
      {"xxK0012150000", "121.500"},
      {"K00136083x", "136.085"},
      {"K00123491x", "123.490"},
      {"K00123412xx", "123.412"},  // not a mapped pair
      {"K00118008", std::nullopt},   // fewer than 10 bytes
      {"G0000011800800", std::nullopt},  // no "K0"
      {"abcdefK00118", std::nullopt},    // fewer than 10 from "K0" on
  };
  for (const Case& c : cases) EXPECT_EQ(PcrFrequencyOfDatagram(c.datagram), c.frequency) << c.datagram;
  EXPECT_FALSE(PcrFrequencyOfDatagram("K00118008001" + std::string(500, ' ')).has_value())
      << "more than 510 bytes";
}

TEST(PcrMonitorTest, LabelsFromTheIniFile) {
  const IniFile ini = IniFile::FromText(
      "[freq]\n118.010=Tower;Hamburg TWR\n121.500=Guard\n124.350=ATIS;\n");
  EXPECT_EQ(PcrLabelOf(ini, "118.010"), (PcrLabel{"Tower", "Hamburg TWR"}));
  // Without a name after the semicolon, or without the semicolon, the frequency itself stands in.
  EXPECT_EQ(PcrLabelOf(ini, "121.500"), (PcrLabel{"Guard", "121.500"}));
  EXPECT_EQ(PcrLabelOf(ini, "124.350"), (PcrLabel{"ATIS", "124.350"}));
  EXPECT_EQ(PcrLabelOf(ini, "130.000"), (PcrLabel{"", "130.000"}));
}

TEST(PcrMonitorTest, SettingsAndTheTimerWatch) {
  const IniFile ini = IniFile::FromText("[port]\nudp=9100\n[window]\ntop=40\n[freq]\n118.010=Tower;TWR\n");
  const PcrMonitorSettings s = ReadPcrMonitorSettings(ini);
  EXPECT_EQ(s.udpPort, 9100);
  EXPECT_EQ(s.top, 40);
  // The INI text has no left value, so this is the default.
  EXPECT_EQ(s.left, 100);

  PcrFrequencyWatch watch;
  EXPECT_FALSE(watch.Tick(kPcrNoFrequency, ini).has_value()) << "nothing received yet";
  // A value must come in two ticks running before its label is given out.
  EXPECT_FALSE(watch.Tick("118.010", ini).has_value()) << "new value: wait a tick";
  EXPECT_EQ(watch.Tick("118.010", ini), (PcrLabel{"Tower", "TWR"}));
  EXPECT_FALSE(watch.Tick("118.010", ini).has_value()) << "once per value";
}

}  // namespace
