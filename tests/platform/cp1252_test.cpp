#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair { const char* cp1252; const char* utf8; };

const Pair kPairs[] = {
    {"ABC", "ABC"},
    {"", ""},
    {"\x80", "\xE2\x82\xAC"},             // euro sign
    {"\xB0", "\xC2\xB0"},                 // degree sign of the list lines
    {"\xC4\xF6\xDF", "\xC3\x84\xC3\xB6\xC3\x9F"},
    {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},
    {"\x99", "\xE2\x84\xA2"},
    {"\xFF", "\xC3\xBF"},
    {"\x81", "\xC2\x81"},                 // the five undefined bytes
    {"\x8D", "\xC2\x8D"},
    {"\x8F", "\xC2\x8F"},
    {"\x90", "\xC2\x90"},
    {"\x9D", "\xC2\x9D"},
};

TEST(Cp1252, ConvertsBothWays) {
  for (const auto& p : kPairs) {
    EXPECT_EQ(Cp1252ToUtf8(p.cp1252), p.utf8) << p.utf8;
    EXPECT_EQ(Utf8ToCp1252(p.utf8), p.cp1252) << p.utf8;
  }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ForeignAndBrokenUtf8BecomesQuestionMarks) {
  const Pair cases[] = {
      {"?", "\xE4\xB8\xAD"},                 // outside the code page
      {"?", "\xF0\x9F\x98\x80"},             // outside the basic plane
      {"?", "\xC2\x80"},                     // U+0080 is not one of the undefined five
      {"a?b", "a\x80" "b"},                  // stray continuation byte
      {"a?b", "a\xC3" "b"},                  // lead byte without continuation
      {"abc??", "abc\xE2\x82"},              // cut off at the end
      {"??", "\xC0\xAF"},                    // over-long form
      {"???", "\xED\xA0\x80"},               // surrogate half
      {"????", "\xF5\x80\x80\x80"},          // beyond U+10FFFF
      {"?", "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
}

TEST(Cp1252, CaseFoldingCoversAccentedLetters) {
  EXPECT_EQ(Cp1252LowerCase("ABC xyz \xC4\xD6\xDC\xDE \x8A\x8C\x8E\x9F"),
            "abc xyz \xE4\xF6\xFC\xFE \x9A\x9C\x9E\xFF");
  EXPECT_EQ(Cp1252LowerCase("\xD7\xDF\xB0"), "\xD7\xDF\xB0");  // times sign, sharp s, degree
  EXPECT_TRUE(Cp1252EqualsNoCase("Main", "mAIN"));
  EXPECT_TRUE(Cp1252EqualsNoCase("\xC4rger", "\xE4RGER"));
  EXPECT_FALSE(Cp1252EqualsNoCase("Main", "Mains"));
  EXPECT_FALSE(Cp1252EqualsNoCase("a", "b"));
}

TEST(Cp1252, AsciiFoldingLeavesAccentedLettersApart) {
  EXPECT_TRUE(AsciiEqualsNoCase("Metar.DLL", "metar.dll"));
  EXPECT_FALSE(AsciiEqualsNoCase("\xC4rger", "\xE4rger"));
  EXPECT_FALSE(AsciiEqualsNoCase("@[`{", "`{@["));  // neighbours of the letters
  EXPECT_FALSE(AsciiEqualsNoCase("key", "keys"));
}

}  // namespace
