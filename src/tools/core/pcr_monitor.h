#pragma once
// The PCR-1000 frequency monitor's logic: the frequency text of a received
// datagram, the label of a frequency from pcrmon.ini, and the settings of
// that file. The monitor window is never shown, so none of this runs in the
// program; it is kept as the window's routines.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace torvask {

inline constexpr const char* kPcrNoFrequency = "---.---";

// From the first "K0" on (at least 10 characters): characters 4 to 6, ".",
// character 7 and the pair 8-9 mapped to its 8.33 kHz channel ending ("08"
// gives "10", "91" gives "90", ...). None for a datagram of fewer than 10 or
// more than 510 bytes, or without such a "K0" text.
std::optional<std::string> PcrFrequencyOfDatagram(std::string_view datagram);

struct PcrLabel {
  std::string label;
  std::string info;
  friend bool operator==(const PcrLabel&, const PcrLabel&) = default;
};

// [freq] value of the frequency, "label;info": without ";" the whole value
// is the label, and without an info the frequency stands in for it.
PcrLabel PcrLabelOf(const IniFile& ini, const std::string& frequency);

struct PcrMonitorSettings {
  int udpPort = 9000;  // [port] udp
  int left = 100;      // [window] left
  int top = 100;       // [window] top
};
PcrMonitorSettings ReadPcrMonitorSettings(const IniFile& ini);
void WritePcrMonitorSettings(IniFile& ini, const PcrMonitorSettings& settings);

// The monitor's timer: a frequency that stood for two ticks is looked up,
// once per new value.
class PcrFrequencyWatch {
 public:
  std::optional<PcrLabel> Tick(const std::string& frequency, const IniFile& ini);

 private:
  std::string previous_;
  std::string shown_ = kPcrNoFrequency;  // nothing received is never looked up
};

}  // namespace torvask
