#pragma once
// The dongle steps of START and of the tuner controls, as plain calls on an
// SdrDevice that report what they did as lines for the receiver's list.
// Lines about one tuner begin with its prefix, "A: " or "B: ". Everything
// here runs on the GUI thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "receiver/device/sdr_device.h"

namespace pellwin {

using LogSink = std::function<void(const std::string& line)>;

// Tuner type name of a type code: 1 "E4000" ... 5 "R820T"; empty otherwise.
std::string TunerTypeName(int code);

// START's discovery: exactly two devices must answer. Each tuner takes the
// first answering index (tuner B after tuner A's).
struct DongleDiscovery {
  bool ok = false;
  std::uint32_t count = 0;
  int indexA = -1;
  int indexB = -1;
};
DongleDiscovery DiscoverDongles(SdrDevice& device, const LogSink& log);

// What START reads from one opened tuner.
struct TunerInfo {
  SdrHandle handle = nullptr;
  int index = -1;
  int typeCode = 0;
  std::string typeName;
  std::string deviceName;
  std::string manufacturer, product, serial;  // from the EEPROM, empty when unread
  std::vector<int> gains;                     // the library's list, tenths of dB
  std::vector<int> gainEntries;               // the gain list's entries, tenths of dB
};

// Opens a tuner; false (after logging) when it cannot be opened.
bool OpenTuner(SdrDevice& device, const std::string& prefix, int index, TunerInfo& tuner,
               const LogSink& log);
// The tuner type; returns the caption part " - <type> - <device name>" to
// append to the main window caption (empty when the type is unknown).
std::string ReadTunerType(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                          const LogSink& log);
void ReadXtalFrequencies(SdrDevice& device, const std::string& prefix, const TunerInfo& tuner,
                         const LogSink& log);
// Reads manufacturer, product and serial from the EEPROM image.
void ReadEepromStrings(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                       const LogSink& log);
// Tuner header text: "Tuner A - <type> - <serial>".
std::string TunerHeader(const std::string& tunerLetter, const TunerInfo& tuner);

// One USB string descriptor of an EEPROM image from position on (the low
// bytes of its UTF-16 characters). Takes nothing and keeps the position
// when the descriptor type there is not 3.
std::string ReadEepromString(const std::uint8_t* image, std::size_t size, int& position);

// Reads the gain list: every gain is logged; the entries are the first gain
// and every further non-zero one. False when the count is 0 or less.
bool ReadGainList(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                  const LogSink& log);
// Entry text of a gain: "22.9 dB".
std::string GainEntryText(int gainTenthDb);

// Choice of the configured gain among the entries (more than one entry):
// the first entry equal to the gain in tenths, else the middle one, which
// then becomes the configured gain.
struct GainChoice {
  int entry = -1;         // 0-based entry to select
  bool adjusted = false;  // no entry matched
  double gainDb = 0.0;    // the configured gain afterwards
};
GainChoice ChooseGain(const std::string& prefix, const std::vector<int>& entries, double gainDb,
                      const LogSink& log);

// Sets the tuner gain (dB), reads it back and logs it.
void ApplyTunerGain(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                    double gainDb, const LogSink& log);
// "Tuner AGC" down: automatic gain; up: manual gain (the caller applies it).
void ApplyTunerAgc(SdrDevice& device, const std::string& prefix, SdrHandle handle, bool down,
                   const LogSink& log);
// "RTL AGC" down: the demodulator's AGC on.
void ApplyRtlAgc(SdrDevice& device, const std::string& prefix, SdrHandle handle, bool down,
                 const LogSink& log);
// Sets the sample rate and logs the rate read back; false when it cannot be read.
bool ApplySampleRate(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                     std::uint32_t rate, const LogSink& log);
// Tunes; true when tuned (the frequency panel turns black), false otherwise.
bool SetTunerFrequency(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                       std::uint32_t hz, const LogSink& log);
// Test mode off and the driver's buffer cleared.
bool ResetTunerBuffer(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                      const LogSink& log);

// The "Max/Min" diagnostic: probes tuner A's tunable edges for its tuner
// type and logs them. The caller tunes back to the stored frequency.
void SearchFrequencyRange(SdrDevice& device, SdrHandle handle, int tunerType, const LogSink& log);

}  // namespace pellwin
