/*
 * Settings go from defaults through the ini file into a ReceiverSettings and back, and these tests
 * fix what each step may change. Loading starts from the defaults passed in and overrides them
 * with the readable values of the file; saving writes the keys marked as written and leaves the
 * rest of the file alone. The key table, with a section, a key and a pointer to member for each
 * setting, lets the round trip compare fields of different types in one loop. Each test on the
 * fixture has a folder of its own, where no settings file exists until something writes it.
 */
#include "receiver/app/receiver_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"

using namespace pellwin;

namespace {

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pellwin-settings");
    ASSERT_FALSE(folder_.empty());
    file_ = ReceiverSettingsPath(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The raw bytes of the file, for checks on how a number is spelled, which reading it back
  // through IniFile would hide.
  std::string text() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder_, file_;
};

TEST_F(SettingsFile, FirstStartTakesDefaultsAndWritesTheRunCounterAtOnce) {
  ReceiverSettings s = LoadReceiverSettings(file_, DefaultReceiverSettings(folder_));
  EXPECT_EQ(s.freqA, 1'090'000'000);
  EXPECT_EQ(s.freqB, 1'090'000'000);
  EXPECT_EQ(s.gain, 24.0);
  EXPECT_TRUE(s.tuneragc && s.rtlagc1 && s.modes && s.list);
  EXPECT_FALSE(s.modeac || s.udpOut || s.homeUse);
  EXPECT_EQ(s.udpIp, "127.0.0.1");
  EXPECT_EQ(s.udpPort, "31012");
  EXPECT_EQ(s.table1, "/table1");
  EXPECT_EQ(s.table2, "/qbhoj0");
  EXPECT_EQ(s.orlevoLeft, 100);
  EXPECT_EQ(s.threshold, 12);
  EXPECT_EQ(s.ytspan, 8);
  EXPECT_EQ(s.lastdir, folder_.string() + "/");

  // The counter is saved alone: the defaults held in s stay out of the file, which has no section
  // but run.
  ASSERT_TRUE(IncreaseRunCounter(file_, s));
  EXPECT_EQ(s.runCount, 1);
  IniFile ini(file_);
  EXPECT_EQ(ini.sections(), std::vector<std::string>{"run"});
  EXPECT_EQ(ini.readInteger("run", "count", 0), 1);
}

TEST_F(SettingsFile, RunCounterStopsAtItsLargestValue) {
  // The largest 32-bit signed value: one more would overflow, so the counter stays put and the
  // call still reports success.
  std::ofstream(file_) << "[run]\ncount=2147483647\n";
  ReceiverSettings s = LoadReceiverSettings(file_, DefaultReceiverSettings(folder_));
  ASSERT_TRUE(IncreaseRunCounter(file_, s));
  EXPECT_EQ(s.runCount, 2147483647);
  EXPECT_EQ(IniFile(file_).readInteger("run", "count", 0), 2147483647);
}

TEST_F(SettingsFile, RoundTripKeepsEveryWrittenKey) {
  // A key lost on the way would load as its default, so the fields are given other values: freqA
  // 1'089'500'000, for example, where the default is 1'090'000'000.
  ReceiverSettings s = DefaultReceiverSettings(folder_);
  s.freqA = 1'089'500'000;
  s.freqB = 740'000'000;
  s.gain = 49.6;
  s.gain1 = -1.0;
  s.tuneragc1 = false;
  s.modes1 = false;
  s.modeac1 = true;
  s.list = false;
  s.samplerate1 = 2'068'965;
  s.udpOut = true;
  s.udpIp = "192.0.2.7";
  s.udpPort = "40002";
  s.formLeft = -20;
  s.table3 = "/raw";
  s.runCount = 7;
  s.runAgain = true;
  s.stationId = "STN1";
  s.form2Top = 333;
  s.homeNorth = 51.46871666667;  // 15 significant digits survive the file
  s.homeEast = -0.5;
  s.homeNorthText = "N51 28.123";
  s.homeEastText = "W0 30";
  s.homeUse = true;
  s.contrastz = 30;
  s.lastdir = "/data/pages/";
  s.ytspan = 5;
  ASSERT_TRUE(SaveReceiverSettings(file_, s));

  ReceiverSettings back = LoadReceiverSettings(file_, DefaultReceiverSettings(folder_));
  for (const auto& k : ReceiverSettingKeys()) {
    // A key that is only read never reaches the file, so it has nothing to compare.
    if (!k.written) continue;
    std::visit([&](auto field) { EXPECT_EQ(back.*field, s.*field) << k.section << "/" << k.key; },
               k.field);
  }
  // Reals are written with "." whatever the locale.
  EXPECT_NE(text().find("gain=49.6"), std::string::npos);
  EXPECT_NE(text().find("east=-0.5"), std::string::npos);
}

TEST_F(SettingsFile, ReadOnlyKeysAreNotWrittenAndOtherKeysSurviveASave) {
  {
    std::ofstream out(file_);
    out << "[sdr]\nfreqmax=1500000000\n[mine]\nkeep=yes\n";
  }
  ReceiverSettings s = LoadReceiverSettings(file_, DefaultReceiverSettings(folder_));
  EXPECT_EQ(s.freqmax, 1'500'000'000);
  // Changed in memory only, to show that saving does not add a read-only key; freqmax, already in
  // the file, keeps its text.
  s.freqmin = 1;
  ASSERT_TRUE(SaveReceiverSettings(file_, s));
  IniFile ini(file_);
  EXPECT_FALSE(ini.hasKey("sdr", "freqmin"));
  EXPECT_EQ(ini.readString("sdr", "freqmax"), "1500000000");
  EXPECT_EQ(ini.readString("mine", "keep"), "yes");
}

TEST_F(SettingsFile, WrongKindOfValueReadsAsTheDefault) {
  {
    std::ofstream out(file_);
    // One bad value for each kind: letters for an integer, a decimal comma, a letter for a flag
    // and nothing at all. gain=1,5 must give 24.0, not a 1 read up to the comma.
    out << "[sdr]\nfreqA=abc\ngain=1,5\nmodes=x\n[orlevo]\nytspan=\n";
  }
  ReceiverSettings s = LoadReceiverSettings(file_, DefaultReceiverSettings(folder_));
  EXPECT_EQ(s.freqA, 1'090'000'000);
  EXPECT_EQ(s.gain, 24.0);
  EXPECT_TRUE(s.modes);
  EXPECT_EQ(s.ytspan, 8);
}

TEST(SettingKeys, EveryKeyOnceAndTunerPairsComplete) {
  std::set<std::string> seen;
  for (const auto& k : ReceiverSettingKeys()) {
    EXPECT_TRUE(seen.insert(std::string(k.section) + "/" + k.key).second) << k.section << "/" << k.key;
  }
  // A key added to or removed from the table changes this count too.
  EXPECT_EQ(seen.size(), 48u);
  for (const char* key : {"gain", "tuneragc", "rtlagc", "modes", "modeac", "samplerate"}) {
    EXPECT_TRUE(seen.count(std::string("sdr/") + key + "1")) << key;
  }
}

}  // namespace
