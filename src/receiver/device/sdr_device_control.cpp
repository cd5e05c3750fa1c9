/*
 * Turns driver result codes into log lines and simple outcomes for starting and controlling two
 * tuners. Discovery yields the indices that OpenTuner turns into a handle in a TunerInfo, and the
 * reading steps then fill that record through the handle. The type and the EEPROM have to be read
 * before TunerHeader, which only joins what they stored, and ReadGainList supplies the entries
 * that ChooseGain selects from. No function keeps state of its own between calls.
 */
#include "receiver/device/sdr_device_control.h"

#include <charconv>
#include <cmath>

#include "platform/text_helpers.h"

namespace pellwin {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string DbText(double db) { return FloatToStrDot(db) + " dB"; }

}  // namespace

std::string TunerTypeName(int code) {
  static const char* const kNames[] = {"E4000", "FC0012", "FC0013", "FC2580", "R820T"};
  return code >= 1 && code <= 5 ? kNames[code - 1] : "";
}

DongleDiscovery DiscoverDongles(SdrDevice& device, const LogSink& log) {
  DongleDiscovery found;
  found.count = device.deviceCount();
  if (found.count == 0) {
    log("No RTLSDR device found.");
    if (const std::string why = device.whyNoDevice(); !why.empty()) log(why);
    return found;
  }
  log(std::to_string(found.count) + " RTLSDR device(s) found.");
  if (found.count != 2) {
    log("ABORT: needs exactly 2 RTLSDR devices connected.");
    return found;
  }
  // Scans upwards from the given index, logging and skipping devices whose USB strings cannot be
  // read. The strings themselves are not used; reading them only tests that the device answers.
  auto firstAnswering = [&](const std::string& prefix, std::uint32_t from) {
    for (std::uint32_t index = from; index < found.count; ++index) {
      SdrUsbStrings strings;
      int result = device.deviceUsbStrings(index, strings);
      if (result != 0) {
        log(prefix + "Index:" + std::to_string(index) + "; Cannot read device info:" +
            std::to_string(result));
        continue;
      }
      log(prefix + "Index:" + std::to_string(index));
      log("Device:" + Quoted(device.deviceName(index)));
      return static_cast<int>(index);
    }
    return -1;
  };
  found.indexA = firstAnswering("A: ", 0);
  if (found.indexA < 0) return found;
  // Starting one past A's index keeps the tuners from sharing a dongle. If index 0 fails and 1
  // answers, A gets 1, the search for B starts at 2 and finds nothing, and ok stays false.
  found.indexB = firstAnswering("B: ", static_cast<std::uint32_t>(found.indexA) + 1);
  found.ok = found.indexB >= 0;
  return found;
}

bool OpenTuner(SdrDevice& device, const std::string& prefix, int index, TunerInfo& tuner,
               const LogSink& log) {
  tuner.index = index;
  int result = device.open(tuner.handle, static_cast<std::uint32_t>(index));
  if (result != 0) {
    // Cleared whatever the failed call left in it, so null marks a tuner that is not open.
    tuner.handle = nullptr;
    log(prefix + "Device:" + std::to_string(index) + "; Cannot open:" + std::to_string(result));
    return false;
  }
  log(prefix + "Device opened: " +
      Quoted(std::to_string(reinterpret_cast<std::uintptr_t>(tuner.handle))));
  return true;
}

std::string ReadTunerType(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                          const LogSink& log) {
  tuner.typeCode = device.tunerType(tuner.handle);
  if (tuner.typeCode <= 0) {
    log(prefix + "Cannot read tuner type:" + std::to_string(tuner.typeCode));
    return {};
  }
  tuner.typeName = TunerTypeName(tuner.typeCode);
  tuner.deviceName = device.deviceName(static_cast<std::uint32_t>(tuner.index));
  log(prefix + "Tuner type: " + Quoted(tuner.typeName));
  return " - " + tuner.typeName + " - " + tuner.deviceName;
}

void ReadXtalFrequencies(SdrDevice& device, const std::string& prefix, const TunerInfo& tuner,
                         const LogSink& log) {
  std::uint32_t rtlHz = 0, tunerHz = 0;
  int result = device.xtalFreq(tuner.handle, rtlHz, tunerHz);
  if (result != 0) {
    log(prefix + "Cannot read XTAL freqs:" + std::to_string(result));
    return;
  }
  log(prefix + "RTL Xtal Freq:   " + Quoted(std::to_string(rtlHz) + " Hz"));
  log(prefix + "TUNER Xtal Freq: " + Quoted(std::to_string(tunerHz) + " Hz"));
}

std::string ReadEepromString(const std::uint8_t* image, std::size_t size, int& position) {
  // The image is read no further than byte 77, as the receiver always has.
  constexpr std::size_t kLimit = 78;
  std::size_t pos = static_cast<std::size_t>(position);
  // The byte at position is the descriptor's length, the next one its type. Returning before
  // position moves means that one mismatch also leaves the following strings empty, because each
  // later call tests the same byte again.
  if (position < 0 || pos + 1 >= size || image[pos + 1] != 3) return {};
  // The length includes its own two header bytes. With position 9 and length 16, end is 25, the
  // characters come from bytes 11, 13 and so on to 23, seven in all, and position moves to 25, the
  // next descriptor.
  std::size_t end = pos + image[pos];
  std::string text;
  std::size_t j = pos + 2;
  for (; j < end && j < kLimit && j < size; j += 2) text += static_cast<char>(image[j]);
  position = static_cast<int>(j);
  return text;
}

void ReadEepromStrings(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                       const LogSink& log) {
  // Zeroed so that bytes the device does not fill cannot pass for a descriptor of type 3.
  std::uint8_t image[SdrDevice::kEepromSize] = {};
  int result = device.readEeprom(tuner.handle, image, 0, SdrDevice::kEepromSize);
  if (result < 0) {
    log("Index:" + std::to_string(tuner.index) + "; Cannot read device info:" +
        std::to_string(result));
    return;
  }
  // The three calls share position and must keep this order, since each starts where the one
  // before stopped.
  int position = 9;
  tuner.manufacturer = ReadEepromString(image, sizeof image, position);
  tuner.product = ReadEepromString(image, sizeof image, position);
  tuner.serial = ReadEepromString(image, sizeof image, position);
  log("** " + prefix + "Manufacturer: " + tuner.manufacturer);
  log("** " + prefix + "Product:      " + tuner.product);
  log("** " + prefix + "Serial:       " + tuner.serial);
}

std::string TunerHeader(const std::string& tunerLetter, const TunerInfo& tuner) {
  return "Tuner " + tunerLetter + " - " + tuner.typeName + " - " + tuner.serial;
}

std::string GainEntryText(int gainTenthDb) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, gainTenthDb / 10.0, std::chars_format::fixed, 1).ptr;
  return std::string(text, end) + " dB";
}

bool ReadGainList(SdrDevice& device, const std::string& prefix, TunerInfo& tuner,
                  const LogSink& log) {
  tuner.gainEntries.clear();
  int count = device.tunerGains(tuner.handle, tuner.gains);
  if (count <= 0) {
    log(prefix + "Cannot read tuner gains:" + std::to_string(count));
    return false;
  }
  std::string list;
  for (std::size_t i = 0; i < tuner.gains.size(); ++i) {
    // A later zero makes the entries shorter than gains: -10, 0, 15 gives the entries -10 and 15.
    // An entry index is therefore not an index into gains.
    if (i == 0 || tuner.gains[i] != 0) tuner.gainEntries.push_back(tuner.gains[i]);
    if (i > 0) list += ',';
    list += std::to_string(tuner.gains[i]);
  }
  log(prefix + "Gains: " + list);
  return true;
}

GainChoice ChooseGain(const std::string& prefix, const std::vector<int>& entries, double gainDb,
                      const LogSink& log) {
  GainChoice choice;
  choice.gainDb = gainDb;
  // With fewer than two entries there is nothing to choose: entry stays -1 and the configured gain
  // is returned unchanged.
  if (entries.size() < 2) return choice;
  // Compared as reals: a configured gain from the settings file may lie
  // beyond any integer.
  const double wanted = std::nearbyint(gainDb * 10);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Exact equality works because wanted was rounded to whole tenths: 22.9 becomes 229 even if
    // the product falls slightly short of it.
    if (entries[i] == wanted) {
      choice.entry = static_cast<int>(i);
      return choice;
    }
  }
  // At least two entries exist here, so the index cannot fall below 0. With 29 entries, 29 / 2 - 1
  // is 13, the fourteenth entry.
  choice.entry = static_cast<int>(entries.size() / 2) - 1;  // the middle position, 1-based
  choice.adjusted = true;
  choice.gainDb = entries[static_cast<std::size_t>(choice.entry)] / 10.0;
  log(prefix + "Cannot find gain. Gain adjusted to: " + DbText(choice.gainDb));
  return choice;
}

void ApplyTunerGain(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                    double gainDb, const LogSink& log) {
  // A gain from the settings file beyond any integer counts as 0.
  device.setTunerGain(handle, RoundToInt(gainDb * 10).value_or(0));
  // Logs the gain the device reports, which may differ from the one asked for.
  log(prefix + "Gain: " + DbText(device.tunerGain(handle) / 10.0));
}

void ApplyTunerAgc(SdrDevice& device, const std::string& prefix, SdrHandle handle, bool down,
                   const LogSink& log) {
  // The device call asks for manual mode, the opposite of the button, hence the negation.
  device.setTunerGainMode(handle, !down);
  if (down) log(prefix + "Tuner gain set to AUTO");
}

void ApplyRtlAgc(SdrDevice& device, const std::string& prefix, SdrHandle handle, bool down,
                 const LogSink& log) {
  log(prefix + (down ? "RTL AGC set ON" : "RTL AGC set OFF"));
  device.setAgcMode(handle, down);
}

bool ApplySampleRate(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                     std::uint32_t rate, const LogSink& log) {
  device.setSampleRate(handle, rate);
  std::uint32_t actual = device.sampleRate(handle);
  // Only the rate read back decides the outcome; it can differ slightly from the requested one.
  if (actual == 0) {
    log(prefix + "Cannot read sample rate:" + std::to_string(actual));
    return false;
  }
  log(prefix + "Sample rate: " + std::to_string(actual) + " S/s");
  return true;
}

bool SetTunerFrequency(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                       std::uint32_t hz, const LogSink& log) {
  int result = device.setCenterFreq(handle, hz);
  if (result != 0) {
    log(prefix + "Cannot set freq:" + std::to_string(result));
    return false;
  }
  log(prefix + "Freq set: " + Quoted(std::to_string(hz) + " Hz"));
  return true;
}

bool ResetTunerBuffer(SdrDevice& device, const std::string& prefix, SdrHandle handle,
                      const LogSink& log) {
  // Test mode makes the chip send a counter instead of samples, so it is switched off before the
  // buffer is cleared.
  device.setTestMode(handle, false);
  int result = device.resetBuffer(handle);
  if (result != 0) {
    log(prefix + "Cannot clear buffer" + std::to_string(result));
    return false;
  }
  log(prefix + "Buffer cleared");
  return true;
}

}  // namespace pellwin
