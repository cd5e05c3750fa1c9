/*
 * Moves the receiver's settings between a plain struct and the ini file by walking one table that
 * pairs each section and key with a struct member. The member's type picks the matching ini call,
 * so reading and writing cannot disagree on a key's name or kind. Loading starts from given
 * defaults, and saving opens the file again and replaces just the table's written keys. The run
 * counter has its own path, which touches a single key.
 */
#include "receiver/app/receiver_settings.h"

#include <limits>

#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace pellwin {

namespace {

using S = ReceiverSettings;

// A new setting needs a struct member and a row here; the reading and writing loops then pick it
// up. The last column is false for the range keys, which are read but not written back.
constexpr ReceiverSettingKey kKeys[] = {
    {"sdr", "freqA", &S::freqA, true},
    {"sdr", "freqB", &S::freqB, true},
    {"sdr", "freqmin", &S::freqmin, false},
    {"sdr", "freqmax", &S::freqmax, false},
    {"sdr", "freqLmin", &S::freqLmin, false},
    {"sdr", "freqLmax", &S::freqLmax, false},
    {"sdr", "freqHFmin", &S::freqHFmin, false},
    {"sdr", "freqHFmax", &S::freqHFmax, false},
    {"sdr", "gain", &S::gain, true},
    {"sdr", "gain1", &S::gain1, true},
    {"sdr", "tuneragc", &S::tuneragc, true},
    {"sdr", "tuneragc1", &S::tuneragc1, true},
    {"sdr", "rtlagc", &S::rtlagc, true},
    {"sdr", "rtlagc1", &S::rtlagc1, true},
    {"sdr", "modes", &S::modes, true},
    {"sdr", "modes1", &S::modes1, true},
    {"sdr", "modeac", &S::modeac, true},
    {"sdr", "modeac1", &S::modeac1, true},
    {"sdr", "list", &S::list, true},
    {"sdr", "samplerate", &S::samplerate, true},
    {"sdr", "samplerate1", &S::samplerate1, true},
    {"udp", "out", &S::udpOut, true},
    {"udp", "ip", &S::udpIp, true},
    {"udp", "port", &S::udpPort, true},
    {"form", "left", &S::formLeft, true},
    {"form", "top", &S::formTop, true},
    {"tables", "table1", &S::table1, true},
    {"tables", "table2", &S::table2, true},
    {"tables", "table3", &S::table3, true},
    {"tables", "table4", &S::table4, true},
    {"run", "count", &S::runCount, true},
    {"run", "again", &S::runAgain, true},
    {"id", "id", &S::stationId, true},
    {"form2", "left", &S::form2Left, true},
    {"form2", "top", &S::form2Top, true},
    {"home", "north", &S::homeNorth, true},
    {"home", "east", &S::homeEast, true},
    {"home", "snorth", &S::homeNorthText, true},
    {"home", "seast", &S::homeEastText, true},
    {"home", "use", &S::homeUse, true},
    {"orlevo", "left", &S::orlevoLeft, true},
    {"orlevo", "top", &S::orlevoTop, true},
    {"orlevo", "contrast", &S::contrast, true},
    {"orlevo", "threshold", &S::threshold, true},
    {"orlevo", "contrastz", &S::contrastz, true},
    {"orlevo", "thresholdz", &S::thresholdz, true},
    {"orlevo", "lastdir", &S::lastdir, true},
    {"orlevo", "ytspan", &S::ytspan, true},
};

// Joins several lambdas into one object whose call operator is overloaded. std::visit needs an
// overload for each type in the variant, so a new member type fails to compile until both loops
// handle it.
template <class... F>
struct Visitor : F... {
  using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

}  // namespace

std::span<const ReceiverSettingKey> ReceiverSettingKeys() { return kKeys; }

// The struct's initializers supply the other defaults; lastdir depends on the program folder,
// which is known only at run time.
ReceiverSettings DefaultReceiverSettings(const std::filesystem::path& programFolder) {
  ReceiverSettings s;
  s.lastdir = FolderWithSlash(programFolder);
  return s;
}

ReceiverSettings ReadReceiverSettings(const IniFile& ini, const ReceiverSettings& defaults) {
  ReceiverSettings s = defaults;
  for (const auto& k : kKeys) {
    // k.field holds a pointer to a member, not a value: s.*f is the setting in the result and
    // defaults.*f the fallback for the same setting.
    std::visit(Visitor{
                   [&](int S::*f) { s.*f = ini.readInteger(k.section, k.key, defaults.*f); },
                   [&](bool S::*f) { s.*f = ini.readBool(k.section, k.key, defaults.*f); },
                   [&](double S::*f) { s.*f = ini.readFloat(k.section, k.key, defaults.*f, '.'); },
                   [&](std::string S::*f) { s.*f = ini.readString(k.section, k.key, defaults.*f); },
               },
               k.field);
  }
  return s;
}

void WriteReceiverSettings(IniFile& ini, const ReceiverSettings& s) {
  for (const auto& k : kKeys) {
    // Skipped keys keep whatever the file already says, so a range edited by hand survives a save.
    if (!k.written) continue;
    std::visit(Visitor{
                   [&](int S::*f) { ini.writeInteger(k.section, k.key, s.*f); },
                   [&](bool S::*f) { ini.writeBool(k.section, k.key, s.*f); },
                   [&](double S::*f) { ini.writeFloat(k.section, k.key, s.*f, '.'); },
                   [&](std::string S::*f) { ini.writeString(k.section, k.key, s.*f); },
               },
               k.field);
  }
}

std::filesystem::path ReceiverSettingsPath(const std::filesystem::path& programFolder) {
  return programFolder / "pellwin.ini";
}

ReceiverSettings LoadReceiverSettings(const std::filesystem::path& file,
                                      const ReceiverSettings& defaults) {
  IniFile ini(file);
  return ReadReceiverSettings(ini, defaults);
}

// Raises the count in memory first, so settings.runCount has grown even when the save fails and
// false comes back. A count of 41 becomes 42.
bool IncreaseRunCounter(const std::filesystem::path& file, ReceiverSettings& settings) {
  // The count comes from the file and may already stand at the top.
  if (settings.runCount < std::numeric_limits<int>::max()) ++settings.runCount;
  // Only the count is set in the freshly opened file, so other changes held in settings are not
  // saved along with it.
  IniFile ini(file);
  ini.writeInteger("run", "count", settings.runCount);
  return ini.save();
}

bool SaveReceiverSettings(const std::filesystem::path& file, const ReceiverSettings& settings) {
  // The file is opened before the keys are set, so that its other entries are still there when it
  // is saved.
  IniFile ini(file);
  WriteReceiverSettings(ini, settings);
  return ini.save();
}

}  // namespace pellwin
