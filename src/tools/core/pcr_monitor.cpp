/*
 * Takes the frequency text out of a receiver datagram, finds its label in the INI file, and reads
 * and writes the monitor's settings. PcrFrequencyWatch decides when a label is looked up: it calls
 * PcrLabelOf only once a frequency has held for two ticks in a row and differs from the last one
 * it reported.
 */
#include "tools/core/pcr_monitor.h"

namespace torvask {

namespace {

std::string ChannelEnding(std::string_view pair) {
  static constexpr std::pair<std::string_view, std::string_view> kChannels[] = {
      {"08", "10"}, {"16", "15"}, {"33", "35"}, {"41", "40"},
      {"58", "60"}, {"66", "65"}, {"83", "85"}, {"91", "90"}};
  for (const auto& [received, shown] : kChannels)
    if (pair == received) return std::string(shown);
  // A pair outside the table, such as "25", is kept as received.
  return std::string(pair);
}

}  // namespace

std::optional<std::string> PcrFrequencyOfDatagram(std::string_view datagram) {
  if (datagram.size() < 10 || datagram.size() > 510) return std::nullopt;
  const auto at = datagram.find("K0");
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view s = datagram.substr(at);
  // For "K001187080" the result is "118.710": "118" from offset 3, "7" from offset 6, and the pair
  // "08" mapped to "10".
  if (s.size() < 10) return std::nullopt;
  // Positions counted from 1 as the receiver's protocol numbers them.
  return std::string(s.substr(3, 3)) + "." + std::string(s.substr(6, 1)) +
         ChannelEnding(s.substr(7, 2));
}

PcrLabel PcrLabelOf(const IniFile& ini, const std::string& frequency) {
  const std::string value = ini.readString("freq", frequency);
  const auto semicolon = value.find(';');
  if (semicolon == std::string::npos) return {value, frequency};
  PcrLabel label{value.substr(0, semicolon), value.substr(semicolon + 1)};
  if (label.info.empty()) label.info = frequency;
  return label;
}

PcrMonitorSettings ReadPcrMonitorSettings(const IniFile& ini) {
  PcrMonitorSettings s;
  s.udpPort = ini.readInteger("port", "udp", s.udpPort);
  s.top = ini.readInteger("window", "top", s.top);
  s.left = ini.readInteger("window", "left", s.left);
  return s;
}

void WritePcrMonitorSettings(IniFile& ini, const PcrMonitorSettings& settings) {
  ini.writeInteger("port", "udp", settings.udpPort);
  ini.writeInteger("window", "top", settings.top);
  ini.writeInteger("window", "left", settings.left);
}

std::optional<PcrLabel> PcrFrequencyWatch::Tick(const std::string& frequency, const IniFile& ini) {
  std::optional<PcrLabel> label;
  // For the ticks A, A, B, A, A only the second A is looked up: B did not last, and on its return
  // A still equals shown_.
  if (frequency == previous_ && frequency != shown_) {
    shown_ = frequency;
    label = PcrLabelOf(ini, frequency);
  }
  previous_ = frequency;
  return label;
}

}  // namespace torvask
