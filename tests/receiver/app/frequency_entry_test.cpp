/*
 * Checks the keyboard entry of a tuner frequency and the seven-character kHz display it is shown
 * in. A letter opens an entry for one tuner, digits push in from the right, and Enter or a seventh
 * digit closes it; the closing key's result carries the tuner and the frequency in Hz. An entry
 * that is given up leaves the stored frequency as it was.
 */
#include "receiver/app/frequency_entry.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

TEST(FrequencyDisplay, ShowAndReadBack) {
  const struct {
    std::uint32_t hz;
    const char* display;
    std::uint64_t readBack;
  } cases[] = {
      {1'090'000'000, "1090000", 1'090'000'000},
      {1'090'000, "  01090", 1'090'000},
      {740'000'000, " 740000", 740'000'000},
      {12'345, "  00012", 12'000},
      {0, "  00000", 0},
      {2'100'000'000, "2100000", 2'100'000'000},
  };
  // The text is whole kHz, zero-filled to five digits and blank-filled to seven, so anything below
  // 1 kHz is lost: 12,345 Hz shows as "  00012" and reads back as 12,000.
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyDisplayText(c.hz), c.display) << c.hz;
    EXPECT_EQ(FrequencyFromDisplay(c.display), c.readBack) << c.hz;
  }
  EXPECT_EQ(FrequencyFromDisplay("  1 9 0"), 10'900'000u);  // inner blanks read as "0"
}

// Types the keys ('\r' Enter, '\x1b' Esc) and returns the last result.
FrequencyKeyResult Type(FrequencyEntry& e, const std::string& keys) {
  FrequencyKeyResult r;
  // Each key overwrites r, so the cases see what the closing key returned and nothing of the keys
  // before it.
  for (char c : keys) r = e.key(c);
  return r;
}

TEST(FrequencyEntry, TypedFrequencies) {
  const struct {
    const char* keys;
    EditedTuner tuner;
    std::uint32_t hz;
  } cases[] = {
      {"A1090\r", EditedTuner::A, 1'090'000},
      {"a1090000", EditedTuner::A, 1'090'000'000},
      {"b740000\r", EditedTuner::B, 740'000'000},
      {"B0740000", EditedTuner::B, 740'000'000},
      // The seventh digit keeps the first four and itself; the fifth and
      // sixth digits typed are dropped.
      {"B1089506", EditedTuner::B, 1'089'600'000},
  };
  // "B1089506" keeps 1089 and the final 6 and is filled up with two zeros: 1089600 kHz, which is
  // 1,089,600,000 Hz.
  for (const auto& c : cases) {
    FrequencyEntry e(1'090'000'000, 1'090'000'000);
    FrequencyKeyResult r = Type(e, c.keys);
    EXPECT_EQ(r.setTuner, c.tuner) << c.keys;
    EXPECT_EQ(r.frequency, c.hz) << c.keys;
    EXPECT_EQ(e.stored(c.tuner), c.hz) << c.keys;
    EXPECT_EQ(e.edited(), EditedTuner::None) << c.keys;
    EXPECT_FALSE(e.white(c.tuner)) << c.keys;
  }
}

TEST(FrequencyEntry, LetterSelectsTunerAndDigitsEnterFromTheRight) {
  FrequencyEntry e(1'090'000'000, 1'090'000'000);
  FrequencyKeyResult r = e.key('A');
  EXPECT_TRUE(r.consumed);
  EXPECT_TRUE(r.focusList);
  EXPECT_TRUE(e.white(EditedTuner::A));
  EXPECT_FALSE(e.white(EditedTuner::B));
  e.key('1');
  EXPECT_EQ(e.display(EditedTuner::A), "      1");
  Type(e, "09");
  EXPECT_EQ(e.display(EditedTuner::A), "    109");
  EXPECT_EQ(e.display(EditedTuner::B), "1090000");
}

TEST(FrequencyEntry, SeventhDigitWithLargeLeadingDigitIsIgnored) {
  FrequencyEntry e(1'090'000'000, 1'090'000'000);
  // One more digit would push the "2" into the first position, so it is ignored and the entry
  // stays open with its six digits.
  Type(e, "A209000");  // six digits: "2" in the second position
  FrequencyKeyResult r = e.key('0');
  EXPECT_EQ(r.setTuner, EditedTuner::None);
  EXPECT_EQ(e.edited(), EditedTuner::A);
  EXPECT_EQ(e.digitsTyped(), 6);
  EXPECT_EQ(e.display(EditedTuner::A), " 209000");
  EXPECT_EQ(e.stored(EditedTuner::A), 1'090'000'000u);
}

TEST(FrequencyEntry, ShortEnterAndEscapeRestoreTheStoredFrequency) {
  FrequencyEntry e(1'090'000'000, 740'000'000);
  // Two digits are too few for Enter, so 12 kHz is not set; four, as in "A1090\r", are enough.
  FrequencyKeyResult r = Type(e, "A12\r");
  EXPECT_EQ(r.setTuner, EditedTuner::None);
  EXPECT_EQ(e.display(EditedTuner::A), "1090000");
  EXPECT_EQ(e.edited(), EditedTuner::None);
  Type(e, "B123\x1b");
  EXPECT_EQ(e.display(EditedTuner::B), " 740000");
  EXPECT_FALSE(e.white(EditedTuner::B));
  EXPECT_EQ(e.stored(EditedTuner::B), 740'000'000u);
}

// The digits of an entry, also an ignored seventh one and the one that
// closes it, are taken by the entry alone.
TEST(FrequencyEntry, EveryDigitOfAnEntryIsConsumed) {
  FrequencyEntry e(1'090'000'000, 1'090'000'000);
  e.key('A');
  for (char c : std::string("209000")) EXPECT_TRUE(e.key(c).consumed) << c;
  EXPECT_TRUE(e.key('0').consumed);  // ignored: "2" in the second position
  // Esc ends the open entry first, because a tuner letter is not taken while digits are pending.
  e.key('\x1b');
  Type(e, "B109000");
  const FrequencyKeyResult r = e.key('0');  // closes the entry
  EXPECT_TRUE(r.consumed);
  EXPECT_EQ(r.setTuner, EditedTuner::B);
}

TEST(FrequencyEntry, DigitsWithoutTunerAndLettersAfterDigitsAreNotTaken) {
  FrequencyEntry e(1'090'000'000, 1'090'000'000);
  EXPECT_FALSE(e.key('5').consumed);
  EXPECT_EQ(e.display(EditedTuner::A), "1090000");
  Type(e, "A1");
  EXPECT_FALSE(e.key('B').consumed);
  EXPECT_EQ(e.edited(), EditedTuner::A);
}

}  // namespace
