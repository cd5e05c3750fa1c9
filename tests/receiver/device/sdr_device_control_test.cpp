/*
 * Exercises the steps that bring a pair of dongles into use: discovery, opening a tuner, reading
 * its identity and gains, applying settings and searching its tuning range. The functions under
 * test take a device and a log sink, and most cases compare the collected lines exactly, so
 * wording and order are both pinned. A replay of a recorded sample file takes the place of the
 * hardware, and small subclasses override a few calls to force error codes or odd values. Where a
 * TunerInfo is used, OpenTuner has to run first, because it supplies the handle that the later
 * calls need.
 */
#include "receiver/device/sdr_device_control.h"

#include <gtest/gtest.h>

#include <functional>

#include "receiver/device/replay_device.h"

using namespace pellwin;

namespace {

const std::string kSample = SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin";

// Collects log lines in call order. The sink captures this object by pointer, so a Log must
// outlive every sink taken from it and must not be moved while one is in use.
struct Log {
  std::vector<std::string> lines;
  LogSink sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// The defaults describe the normal case: two devices, which is the number discovery insists on,
// and tuner type 5, which the set-up test sees reported as R820T.
ReplayOptions Options(std::uint32_t devices = 2, int tunerType = 5) {
  ReplayOptions o;
  o.files = {kSample};
  o.devices = devices;
  o.tunerType = tunerType;
  return o;
}

// A replay whose USB strings fail for chosen indexes and whose tuner accepts
// the frequencies a predicate allows.
class ScriptedDevice : public ReplayDevice {
 public:
  explicit ScriptedDevice(ReplayOptions o) : ReplayDevice(std::move(o)) {}
  // A list shorter than the device count is fine: indexes past its end answer normally, so an
  // empty list silences nobody. The code -7 is what the FirstSilent case expects to find in the
  // log.
  int deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) override {
    if (index < silent.size() && silent[index]) return -7;
    return ReplayDevice::deviceUsbStrings(index, strings);
  }
  // The base class is not called, so the predicate alone decides what tunes and the frequency
  // limits in ReplayOptions play no part. The count goes up before the predicate runs, so refused
  // frequencies are included.
  int setCenterFreq(SdrHandle, std::uint32_t hz) override {
    ++probes;
    return tunable(hz) ? 0 : -1;
  }
  std::vector<bool> silent;
  std::function<bool(std::uint32_t)> tunable = [](std::uint32_t) { return true; };
  int probes = 0;
};

// In FirstSilent the device at index 0 fails, and the one at index 1 then takes the free A slot,
// giving indexA 1 and indexB -1. The count of two was right, so no ABORT line appears, yet the
// result is still not ok because only one device answered.
TEST(DiscoverDongles, NeedsExactlyTwoAnsweringDevices) {
  struct Case {
    const char* name;
    std::uint32_t devices;
    std::vector<bool> silent;
    bool ok;
    int indexA, indexB;
    std::vector<std::string> lines;
  } cases[] = {
      {"None", 0, {}, false, -1, -1, {"No RTLSDR device found."}},
      {"One", 1, {}, false, -1, -1,
       {"1 RTLSDR device(s) found.", "ABORT: needs exactly 2 RTLSDR devices connected."}},
      {"Three", 3, {}, false, -1, -1,
       {"3 RTLSDR device(s) found.", "ABORT: needs exactly 2 RTLSDR devices connected."}},
      {"Two", 2, {}, true, 0, 1,
       {"2 RTLSDR device(s) found.", "A: Index:0", "Device:\"I/Q replay modes1.bin\"",
        "B: Index:1", "Device:\"I/Q replay modes1.bin\""}},
      {"FirstSilent", 2, {true}, false, 1, -1,
       {"2 RTLSDR device(s) found.", "A: Index:0; Cannot read device info:-7", "A: Index:1",
        "Device:\"I/Q replay modes1.bin\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device(Options(c.devices));
    device.silent = c.silent;
    Log log;
    DongleDiscovery found = DiscoverDongles(device, log.sink());
    EXPECT_EQ(found.ok, c.ok);
    EXPECT_EQ(found.indexA, c.indexA);
    EXPECT_EQ(found.indexB, c.indexB);
    EXPECT_EQ(log.lines, c.lines);
  }
}

TEST(DiscoverDongles, ARecordingThatCannotBeReadIsNoDevice) {
  ReplayOptions o = Options();
  o.files = {"/nonexistent/recording.bin"};
  ReplayDevice device(o);
  Log log;
  EXPECT_FALSE(DiscoverDongles(device, log.sink()).ok);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "No RTLSDR device found.",
                           "Cannot read replay file /nonexistent/recording.bin: No such file or directory"}));
}

// The calls build on one another through the TunerInfo: the header text needs the name found by
// ReadTunerType and the serial found by ReadEepromStrings, so it is checked after both. Device
// index 1 carries serial 00000002.
TEST(TunerSetUp, ReadsTypeXtalEepromAndGainsOfAnOpenedTuner) {
  ReplayDevice device(Options());
  Log log;
  TunerInfo tuner;
  ASSERT_TRUE(OpenTuner(device, "B: ", 1, tuner, log.sink()));
  EXPECT_EQ(ReadTunerType(device, "B: ", tuner, log.sink()), " - R820T - I/Q replay modes1.bin");
  ReadXtalFrequencies(device, "B: ", tuner, log.sink());
  ReadEepromStrings(device, "B: ", tuner, log.sink());
  ASSERT_TRUE(ReadGainList(device, "B: ", tuner, log.sink()));
  EXPECT_EQ(TunerHeader("B", tuner), "Tuner B - R820T - 00000002");
  EXPECT_EQ(tuner.gainEntries.size(), 29u);

  // The handle is a pointer known only at run time, so its decimal text is worked out here instead
  // of being written as a constant.
  std::vector<std::string> expected = {
      "B: Device opened: \"" + std::to_string(reinterpret_cast<std::uintptr_t>(tuner.handle)) + "\"",
      "B: Tuner type: \"R820T\"",
      "B: RTL Xtal Freq:   \"28800000 Hz\"",
      "B: TUNER Xtal Freq: \"28800000 Hz\"",
      "** B: Manufacturer: Pellwin",
      "** B: Product:      I/Q replay",
      "** B: Serial:       00000002",
      "B: Gains: 0,9,14,27,37,77,87,125,144,157,166,197,207,229,254,280,297,328,338,364,372,386,"
      "402,421,434,439,445,480,496"};
  EXPECT_EQ(log.lines, expected);

  // Index 1 is still open from the steps above, so opening it again is refused with -1. The label
  // "A: " is only a prefix for the log and does not select the device.
  TunerInfo again;
  log.lines.clear();
  EXPECT_FALSE(OpenTuner(device, "A: ", 1, again, log.sink()));
  EXPECT_EQ(log.lines, std::vector<std::string>{"A: Device:1; Cannot open:-1"});
}

// A string descriptor starts with its total length and a type byte, which must be 3, followed by
// two bytes for each character. Plain has length 2 + 2 * 3 = 8, so the position moves from 9 to
// 17. Empty has length 2 and moves to 11. A wrong type leaves the position at 9. CutAtByte78 takes
// characters at 72, 74 and 76, then stops at 78, although its length of 18 would lead to 88.
TEST(ReadEepromString, TakesDescriptorsAndStopsAtByte78) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    int position;
    std::string text;
    int positionAfter;
  };
  // Only the low byte of each character is written; the high byte stays 0 from the initial fill,
  // which makes the text UTF-16LE. The descriptor has to fit in the 128 bytes, since the writes
  // are not range checked.
  auto descriptor = [](std::size_t at, const std::string& text, std::uint8_t type = 3) {
    std::vector<std::uint8_t> image(128, 0);
    image[at] = static_cast<std::uint8_t>(2 + 2 * text.size());
    image[at + 1] = type;
    for (std::size_t i = 0; i < text.size(); ++i) image[at + 2 + 2 * i] = static_cast<std::uint8_t>(text[i]);
    return image;
  };
  const Case cases[] = {
      {"Plain", descriptor(9, "ABC"), 9, "ABC", 17},
      {"NotAStringDescriptor", descriptor(9, "ABC", 4), 9, "", 9},
      {"Empty", descriptor(9, ""), 9, "", 11},
      {"CutAtByte78", descriptor(70, "ABCDEFGH"), 70, "ABC", 78},
  };
  for (const Case& c : cases) {
    // The reader advances the position it is given, so each case works on its own copy and the
    // const table stays as it is.
    int position = c.position;
    EXPECT_EQ(ReadEepromString(c.image.data(), c.image.size(), position), c.text) << c.name;
    EXPECT_EQ(position, c.positionAfter) << c.name;
  }
}

// A failed EEPROM read logs the device index; an image whose byte 10 is not 3
// gives three empty strings.
class EepromDevice : public ReplayDevice {
 public:
  // Byte 10 is the type byte of a first descriptor that starts at byte 9, so any value but 3 makes
  // the image look foreign.
  EepromDevice(int result, std::uint8_t byte10) : ReplayDevice(Options()), result_(result), byte10_(byte10) {}
  // The buffer is filled before the chosen result is returned, so even a failing read leaves
  // plausible data behind, and the caller has to go by the return value. The buffer must hold at
  // least 11 bytes.
  int readEeprom(SdrHandle h, std::uint8_t* data, std::uint8_t offset, std::uint16_t length) override {
    ReplayDevice::readEeprom(h, data, offset, length);
    data[10] = byte10_;
    return result_;
  }

 private:
  int result_;
  std::uint8_t byte10_;
};

// The first block pairs an error with a valid type byte, so only the return code can cause the
// failure line. The second pairs success with type 9: the strings stay empty, but their log lines
// are still written. OpenTuner gets a sink that drops its lines, which keeps them out of both
// comparisons.
TEST(TunerSetUp, EepromFailureAndForeignImage) {
  {
    EepromDevice device(-3, 3);
    Log log;
    TunerInfo tuner;
    ASSERT_TRUE(OpenTuner(device, "A: ", 0, tuner, [](const std::string&) {}));
    ReadEepromStrings(device, "A: ", tuner, log.sink());
    EXPECT_EQ(log.lines, std::vector<std::string>{"Index:0; Cannot read device info:-3"});
  }
  {
    EepromDevice device(0, 9);
    Log log;
    TunerInfo tuner;
    ASSERT_TRUE(OpenTuner(device, "A: ", 0, tuner, [](const std::string&) {}));
    ReadEepromStrings(device, "A: ", tuner, log.sink());
    EXPECT_EQ(tuner.manufacturer + tuner.product + tuner.serial, "");
    EXPECT_EQ(log.lines.back(), "** A: Serial:       ");
  }
}

// Gains are whole tenths of a dB, so 229 reads as 22.9 dB. The list 0, 0, 10, 0, 20 becomes the
// entries 0, 10, 20: a zero is kept only in first place, while the log line shows the list as the
// tuner gave it.
TEST(Gains, EntryTextAndEntriesSkipZeroGainsAfterTheFirst) {
  EXPECT_EQ(GainEntryText(0), "0.0 dB");
  EXPECT_EQ(GainEntryText(229), "22.9 dB");
  EXPECT_EQ(GainEntryText(-10), "-1.0 dB");
  EXPECT_EQ(GainEntryText(496), "49.6 dB");

  class ZeroGains : public ReplayDevice {
   public:
    ZeroGains() : ReplayDevice(Options()) {}
    int tunerGains(SdrHandle, std::vector<int>& gains) override {
      gains = {0, 0, 10, 0, 20};
      return 5;
    }
  } device;
  TunerInfo tuner;
  Log log;
  ASSERT_TRUE(OpenTuner(device, "A: ", 0, tuner, [](const std::string&) {}));
  ASSERT_TRUE(ReadGainList(device, "A: ", tuner, log.sink()));
  EXPECT_EQ(tuner.gainEntries, (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(log.lines, std::vector<std::string>{"A: Gains: 0,0,10,0,20"});
}

TEST(Gains, ChooseGainTakesTheMatchOrTheMiddleEntry) {
  const std::vector<int> r820t = {0,   9,   14,  27,  37,  77,  87,  125, 144, 157,
                                  166, 197, 207, 229, 254, 280, 297, 328, 338, 364,
                                  372, 386, 402, 421, 434, 439, 445, 480, 496};
  struct Case {
    const char* name;
    std::vector<int> entries;
    double gainDb;
    int entry;
    bool adjusted;
    double after;
    std::vector<std::string> lines;
  } cases[] = {
      {"Missing24", r820t, 24.0, 13, true, 22.9, {"A: Cannot find gain. Gain adjusted to: 22.9 dB"}},
      {"Match", r820t, 49.6, 28, false, 49.6, {}},
      {"MatchRounded", r820t, 22.94, 13, false, 22.94, {}},
      {"SingleEntryUntouched", {0}, 24.0, -1, false, 24.0, {}},
      // A settings file may hold any number; one beyond every gain matches none.
      {"FarOutOfRange", r820t, 1e300, 13, true, 22.9, {"A: Cannot find gain. Gain adjusted to: 22.9 dB"}},
      {"FarBelowRange", r820t, -1e300, 13, true, 22.9, {"A: Cannot find gain. Gain adjusted to: 22.9 dB"}},
  };
  for (const Case& c : cases) {
    Log log;
    GainChoice choice = ChooseGain("A: ", c.entries, c.gainDb, log.sink());
    EXPECT_EQ(choice.entry, c.entry) << c.name;
    EXPECT_EQ(choice.adjusted, c.adjusted) << c.name;
    EXPECT_DOUBLE_EQ(choice.gainDb, c.after) << c.name;
    EXPECT_EQ(log.lines, c.lines) << c.name;
  }
}

// Switching the tuner AGC off writes no line, unlike the RTL AGC, so nine calls give eight lines.
// The refused 2.3 GHz request lies above maxFreqHz and must leave the centre frequency at the
// earlier 1090 MHz. The gain reads back as 229 because the device takes tenths of a dB.
TEST(TunerControls, LinesOfTheSettingCalls) {
  ReplayOptions o = Options();
  o.minFreqHz = 24'000'000;
  o.maxFreqHz = 1'766'000'000;
  ReplayDevice device(o);
  TunerInfo tuner;
  ASSERT_TRUE(OpenTuner(device, "A: ", 0, tuner, [](const std::string&) {}));
  Log log;
  ApplyTunerGain(device, "A: ", tuner.handle, 22.9, log.sink());
  ApplyTunerAgc(device, "A: ", tuner.handle, true, log.sink());
  ApplyTunerAgc(device, "A: ", tuner.handle, false, log.sink());
  ApplyRtlAgc(device, "A: ", tuner.handle, true, log.sink());
  ApplyRtlAgc(device, "A: ", tuner.handle, false, log.sink());
  EXPECT_TRUE(ApplySampleRate(device, "A: ", tuner.handle, 2'068'965, log.sink()));
  EXPECT_TRUE(SetTunerFrequency(device, "A: ", tuner.handle, 1'090'000'000, log.sink()));
  EXPECT_FALSE(SetTunerFrequency(device, "A: ", tuner.handle, 2'300'000'000u, log.sink()));
  EXPECT_TRUE(ResetTunerBuffer(device, "A: ", tuner.handle, log.sink()));
  EXPECT_EQ(device.tunerGain(tuner.handle), 229);
  EXPECT_EQ(device.centerFreq(tuner.handle), 1'090'000'000u);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "A: Gain: 22.9 dB", "A: Tuner gain set to AUTO", "A: RTL AGC set ON",
                           "A: RTL AGC set OFF", "A: Sample rate: 2068965 S/s",
                           "A: Freq set: \"1090000000 Hz\"", "A: Cannot set freq:-1",
                           "A: Buffer cleared"}));
}

// Both bands include their end points, so the gap edges are the first and last refused whole kHz:
// 1100001, just above 1100 MHz, and 1249999, just below 1250 MHz.
TEST(SearchFrequencyRange, E4000EdgesOfABandWithAnLGap) {
  ScriptedDevice device(Options(2, 1));
  device.tunable = [](std::uint32_t hz) {
    return (hz >= 52'000'000 && hz <= 1'100'000'000) || (hz >= 1'250'000'000 && hz <= 2'200'000'000u);
  };
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  Log log;
  SearchFrequencyRange(device, handle, 1, log.sink());
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Searching frequencies...please wait...",
                           "First VHF freq set: \"51989 kHz\"",
                           "Last UHF freq set: \"2200000 kHz\"",
                           "First L-gap freq set: \"1100001 kHz\"",
                           "Last L-gap freq set: \"1249999 kHz\"",
                           "First HF freq set: \"14999 kHz",
                           "Last HF freq set: \"9999 kHz\"",
                           "Max/min/gap search completed..."}));
}

// An edge that is not found puts its result code in place of its usual line, so the log keeps its
// eight lines. The code is 0 here, the tuner's success value, because no frequency was refused.
TEST(SearchFrequencyRange, EdgeEndingWithTheWrongResultLogsTheCode) {
  ScriptedDevice device(Options(2, 1));  // every frequency tunes
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  Log log;
  SearchFrequencyRange(device, handle, 1, log.sink());
  ASSERT_EQ(log.lines.size(), 8u);
  EXPECT_EQ(log.lines[1], "Cannot set freq:0");
}

// The predicate also records what reaches the tuner, since the log shows only the final edges and
// not the frequencies tried on the way.
TEST(SearchFrequencyRange, R820tProbesNoFrequencyBelowZeroOrAbove32Bits) {
  ScriptedDevice device(Options(2, 5));
  std::vector<std::uint32_t> probed;
  device.tunable = [&](std::uint32_t hz) {
    probed.push_back(hz);
    return hz >= 24'000'000 && hz <= 1'766'000'000;
  };
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  Log log;
  SearchFrequencyRange(device, handle, 5, log.sink());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Searching frequencies...please wait...",
                                                 "Lowest tuner freq set: \"22010 kHz\"",
                                                 "Highest HF freq set: \"1769000 kHz\"",
                                                 "Max/min/gap search completed..."}));
  // A step to -1 MHz stored in 32 unsigned bits would turn into 4'293'967'296 Hz, so this ceiling
  // catches a wrapped value as well as a search that climbs too far.
  for (std::uint32_t hz : probed) EXPECT_LE(hz, 2'000'000'000u);

  // Every probe tunes: the low edge search steps below 0 Hz, which must not
  // reach the tuner as a wrapped-round frequency near 4.29 GHz.
  ScriptedDevice open(Options(2, 5));
  probed.clear();
  open.tunable = [&](std::uint32_t hz) {
    probed.push_back(hz);
    return true;
  };
  ASSERT_EQ(open.open(handle, 0), 0);
  log.lines.clear();
  SearchFrequencyRange(open, handle, 5, log.sink());
  for (std::uint32_t hz : probed) EXPECT_LE(hz, 2'000'000'000u);
  // With nothing refused, the upward search ends by its own limit at 1999000 kHz, which is still
  // below the ceiling of 2'000'000'000 Hz.
  EXPECT_EQ(log.lines[2], "Highest HF freq set: \"1999000 kHz\"");
}

TEST(SearchFrequencyRange, OtherTunersLogOnlyTheFrame) {
  ScriptedDevice device(Options(2, 3));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  Log log;
  SearchFrequencyRange(device, handle, 3, log.sink());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Searching frequencies...please wait...",
                                                 "Max/min/gap search completed..."}));
  // The log alone could not show this: a search that probed without reporting would write the same
  // two lines.
  EXPECT_EQ(device.probes, 0);
}

}  // namespace
