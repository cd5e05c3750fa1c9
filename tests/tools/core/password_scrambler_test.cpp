#include "tools/core/password_scrambler.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvask;

TEST(PasswordScrambler, RoundTripsEveryLengthAndByte) {
  for (int length = 0; length <= 300; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(1 + (i * 37 + length) % 255);
    const std::string scrambled = ScramblePassword(text);
    EXPECT_EQ(scrambled.find_first_of("\r\n "), std::string::npos) << "length " << length;
    EXPECT_EQ(UnscramblePassword(scrambled), text) << "length " << length;
  }
  std::string everyByte;
  for (int c = 1; c <= 255; ++c) everyByte += static_cast<char>(c);
  EXPECT_EQ(UnscramblePassword(ScramblePassword(everyByte)), everyByte);
  EXPECT_EQ(ScramblePassword(""), "");
}

TEST(PasswordScrambler, SkipsWhatIsNotBase64) {
  const std::string text = "a password of more than fifty-seven characters, to wrap once";
  std::string scrambled = ScramblePassword(text);
  EXPECT_NE(ScramblePassword("secret"), "secret");
  // Line breaks that an older writer put in, or the blanks an INI value
  // turned them into.
  for (const char* gap : {"\r\n", " ", "  \t"}) {
    std::string broken = scrambled;
    broken.insert(20, gap);
    broken.insert(8, gap);
    EXPECT_EQ(UnscramblePassword(broken), text) << "gap of " << std::string(gap).size();
  }
}

TEST(PasswordScrambler, BadBase64GivesSomethingAndNeverFails) {
  for (const char* bad : {"!!!", "A", "====", "\xFF\xFE", "AB=CD=="}) EXPECT_NO_THROW(UnscramblePassword(bad)) << bad;
  EXPECT_EQ(UnscramblePassword("A"), "") << "six bits make no byte";
}

// Values as settings files hold them today: whatever changes inside, these
// must still read back, and the same passwords must still be written so.
TEST(PasswordScrambler, StoredValuesOfTodayStayReadable) {
  const struct {
    std::string text, stored;
  } cases[] = {
      {"Secret", "CT85KD8u"},
      {"a", "Ow=="},
      {"ab", "Ozg="},
      {"abc", "Ozg5"},
      {"p\xE4ss w\xF6rd!", "Kr4pKXotrCg+ew=="},
      {"\x01\xFF", "W6U="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScramblePassword(c.text), c.stored) << c.stored;
    EXPECT_EQ(UnscramblePassword(c.stored), c.text) << c.stored;
  }
}
