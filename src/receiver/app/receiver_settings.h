#pragma once
// pellwin.ini: the receiver's settings file beside the program. Every key has
// a default; a missing key or a value of the wrong kind reads as its default.
// Each tuner's keys come in pairs, the second (tuner B) with "1" appended.
// Reals are written with "." whatever the locale.
//
// The keys live in one table (ReceiverSettingKeys), so reading, writing and
// the tests walk the same list.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

class IniFile;

namespace pellwin {

struct ReceiverSettings {
  // [sdr]
  int freqA = 1'090'000'000;
  int freqB = 1'090'000'000;
  int freqmin = 59'900'000;  // the range keys are read and kept; nothing uses them
  int freqmax = 2'100'000'000;
  int freqLmin = 1'109'000'000;
  int freqLmax = 1'350'000'000;
  int freqHFmin = 12'600'000;
  int freqHFmax = 33'600'000;
  double gain = 24.0;   // tuner A, dB
  double gain1 = 24.0;  // tuner B
  bool tuneragc = true, tuneragc1 = true;
  bool rtlagc = true, rtlagc1 = true;
  bool modes = true, modes1 = true;
  bool modeac = false, modeac1 = false;
  bool list = true;
  int samplerate = 2'000'000, samplerate1 = 2'000'000;
  // [udp]
  bool udpOut = false;
  std::string udpIp = "127.0.0.1";
  std::string udpPort = "31012";
  // [form], [form2]
  int formLeft = 10, formTop = 10;
  int form2Left = 10, form2Top = 10;
  // [tables]: the HTTP page names
  std::string table1 = "/table1", table2 = "/qbhoj0", table3 = "/table3", table4 = "/table4";
  // [run]
  int runCount = 0;
  bool runAgain = false;  // "Don't show again" of the instructions screen
  // [id]
  std::string stationId;
  // [home]
  double homeNorth = 0.0, homeEast = 0.0;
  std::string homeNorthText, homeEastText;
  bool homeUse = false;
  // [orlevo]
  int orlevoLeft = 100, orlevoTop = 100;
  int contrast = 4, threshold = 12, contrastz = 4, thresholdz = 12;
  std::string lastdir;  // default: the program folder (see DefaultReceiverSettings)
  int ytspan = 8;
};

// The defaults, with the Orlevo folder set to the program folder.
ReceiverSettings DefaultReceiverSettings(const std::filesystem::path& programFolder);

struct ReceiverSettingKey {
  const char* section;
  const char* key;
  std::variant<int ReceiverSettings::*, bool ReceiverSettings::*, double ReceiverSettings::*,
               std::string ReceiverSettings::*>
      field;
  bool written;  // written back by SaveReceiverSettings
};
std::span<const ReceiverSettingKey> ReceiverSettingKeys();

// Every key of the table, each with its default from `defaults`.
ReceiverSettings ReadReceiverSettings(const IniFile& ini, const ReceiverSettings& defaults);
// Every written key of the table into the file (other keys stay as they are).
void WriteReceiverSettings(IniFile& ini, const ReceiverSettings& settings);

// The file: folder + "pellwin.ini".
std::filesystem::path ReceiverSettingsPath(const std::filesystem::path& programFolder);

// Reads the file (a missing one gives the defaults).
ReceiverSettings LoadReceiverSettings(const std::filesystem::path& file,
                                      const ReceiverSettings& defaults);
// The start-up step of the run counter: settings.runCount grows by one and is
// written into the file at once. False when the file cannot be written.
bool IncreaseRunCounter(const std::filesystem::path& file, ReceiverSettings& settings);
// Writes every written key into the file, keeping whatever else it holds.
bool SaveReceiverSettings(const std::filesystem::path& file, const ReceiverSettings& settings);

}  // namespace pellwin
