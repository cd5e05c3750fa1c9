/*
 * Tests the helpers that turn text into numbers and back, round reals, cut and pad text, match
 * file masks and list folders. The tests are mostly tables of input and expected result, with bad
 * input answered by a fixed default instead of an error. The table for reading reals runs twice,
 * the second time under the CommaLocale fixture, to show that number reading does not depend on
 * the global locale. The folder tests at the end create their own files in the fixture's folder.
 */
#include "platform/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "folder_fixture.h"

namespace {

// A C++ locale whose decimal separator is "," and thousands separator ".",
// for machines that have no such system locale installed.
struct CommaNumpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3, not the digit, asks for groups of three, so a stream would print
  // 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

// Switches the C and C++ global locales to a comma-separator one for one test.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The new locale takes ownership of the facet, so nothing has to delete it. A locale combined
    // this way has no name, so setting it globally cannot be relied on to change the C locale;
    // that is switched separately below.
    oldCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    // Called with null, setlocale only reports the current name. It is copied because a later call
    // may overwrite the returned text.
    oldC_ = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first locale the machine has. If none is installed the C locale stays as it
    // was, and only the C++ one uses a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, oldC_.c_str());
    std::locale::global(oldCpp_);
  }

 private:
  std::locale oldCpp_;
  std::string oldC_;
};

struct IntCase { const char* text; int expected; };

// A leading blank is allowed, but a tab or a trailing blank is not. Hexadecimal digits may fill
// all 32 bits, so "$FFFFFFFF" becomes -1, whereas "$100000000" needs a 33rd bit and gives the
// default. Leading zeros do not count towards that: "$0000000012" is 16 + 2 = 18. Decimal text
// stops at the limits of int.
const IntCase kIntCases[] = {
    {"", 1},           {"12a", 1},       {"$4CA123", 5021987}, {" 42", 42},
    {"42", 42},        {"+42", 42},      {"-42", -42},         {"   -7", -7},
    {"42 ", 1},        {"4 2", 1},       {"\t42", 1},          {"$", 1},
    {"$4ca123", 5021987},                {"-$10", -16},        {"$FFFFFFFF", -1},
    {"$100000000", 1}, {"$0000000012", 18},                    {"$G1", 1},
    {"2147483647", 2147483647},          {"-2147483648", -2147483648LL},
    {"2147483648", 1}, {"99999999999999999999", 1},            {"0x10", 1},
    {"+", 1},          {"-", 1},         {"1.0", 1},           {"1e3", 1},
    {"0", 0},          {"007", 7},
};

TEST(StrToIntOr1, ReadsWholeNumbersAndGivesOneForAnythingElse) {
  for (const auto& c : kIntCases) {
    EXPECT_EQ(StrToIntOr1(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

struct RealCase { const char* text; double expected; };

// Blanks are allowed at both ends here, tabs are not. Words such as "inf" and hexadecimal reals,
// which strtod would take, give 1. A value too large gives 1 as well, while one too small to hold
// becomes 0.
const RealCase kRealCases[] = {
    {"52.5", 52.5},   {"", 1.0},         {"-0.25", -0.25},   {"+3.5", 3.5},
    {" 7.5 ", 7.5},   {".5", 0.5},       {"5.", 5.0},        {"1e3", 1000.0},
    {"1.5E-2", 0.015},{"2E+2", 200.0},   {"52,5", 1.0},      {"1,000.5", 1.0},
    {"inf", 1.0},     {"nan", 1.0},      {"infinity", 1.0},  {"-inf", 1.0},
    {"INF", 1.0},     {"0x1p3", 1.0},    {"1e", 1.0},        {"e5", 1.0},
    {".", 1.0},       {"1.2.3", 1.0},    {"12a", 1.0},       {"--1", 1.0},
    {"1e999", 1.0},   {"1e-999", 0.0},   {"0", 0.0},         {"\t7", 1.0},
    {"-1e-999", -0.0},
};

// Shared by the plain test and the one under the comma locale, so both must give identical
// results.
void ExpectRealCases() {
  for (const auto& c : kRealCases) {
    EXPECT_DOUBLE_EQ(StrToFloatDot(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(StrToFloatDot, ReadsDotRealsAndGivesOneForNoNumber) { ExpectRealCases(); }

TEST_F(CommaLocale, NumberReadingIgnoresTheLocale) {
  // Proves that the switch took effect; without it the checks below would pass under the ordinary
  // locale and show nothing.
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  ExpectRealCases();
  // With "." as the thousands separator this would be one thousand, so a reader that followed the
  // locale would not return 1.
  EXPECT_EQ(StrToIntOr1("1.000"), 1);
  EXPECT_EQ(FloatToStrDot(52.5), "52.5");
  EXPECT_EQ(FloatToStrDot(-1234567.125), "-1234567.125");
}

struct FormatCase { double value; const char* expected; };

// Numbers are rounded to 15 significant digits, which turns 0.1 + 0.2 into "0.3". The exponent
// form starts at 1E15 and below 0.0001, so 1e14 is still written out and 0.00001 is not. The
// exponent has no plus sign or padding, and negative zero loses its sign.
const FormatCase kFormatCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {52.5, "52.5"},
    {-52.5, "-52.5"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {1e15, "1E15"},
    {1e20, "1E20"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {0.00001, "1E-5"},
    {-1.5e-7, "-1.5E-7"},
    {1.7976931348623157e308, "1.79769313486232E308"},
    {100.0, "100"},
    {1e14, "100000000000000"},
    {51.123456789, "51.123456789"},
    {9.9999999999999999e14, "1E15"},
    {NAN, "NAN"},
    {INFINITY, "INF"},
    {-INFINITY, "-INF"},
};

// Doubles next to the integer limits: 2^31 and 2^63 are exact, the largest
// int64 is not (it rounds to 2^63), so its neighbour below is 2^63 - 1024.
TEST(RoundToInt, NearestWholeNumberHalvesToEvenWithinTheTypesRange) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = std::numeric_limits<double>::max();
  // The range is checked on the rounded number, not on the input. -2147483648.5 lies halfway and
  // goes to the even -2147483648, which fits, while -2147483648.6 goes to -2147483649, which does
  // not.
  const struct {
    double value;
    std::optional<int> expected;
  } cases[] = {
      {0.0, 0},          {-0.0, 0},          {0.4999999999999999, 0}, {0.5, 0},     {1.5, 2},
      {2.5, 2},          {-0.5, 0},          {-1.5, -2},              {-2.5, -2}, {2.6, 3},
      {-2.6, -3},        {1e-300, 0},        {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},            {2147483647.5, std::nullopt},  // even neighbour is 2^31
      {2147483648.0, std::nullopt},          {-2147483648.0, -2147483647 - 1},
      {-2147483648.5, -2147483647 - 1},      {-2147483648.6, std::nullopt},
      {-2147483649.0, std::nullopt},         {4294967296.0, std::nullopt},
      {kMax, std::nullopt},                  {-kMax, std::nullopt},
      {kInf, std::nullopt},                  {-kInf, std::nullopt},
      {std::nan(""), std::nullopt},          {-std::nan(""), std::nullopt},
  };
  // Seventeen digits tell any two doubles apart, so a failing row near a limit can be recognised
  // in the message.
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << std::setprecision(17) << c.value;
}

TEST(RoundToInt64, NearestWholeNumberHalvesToEvenWithinTheTypesRange) {
  // The range is lopsided: 2^63 itself is too large, but -2^63 is the smallest value allowed. The
  // next double below that is 2048 further down and must be refused.
  constexpr double kTwo63 = 9223372036854775808.0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    double value;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {0.5, 0},
      {3.5, 4},
      {-3.5, -4},
      {2147483648.0, 2147483648LL},
      {-4294967296.5, -4294967296LL},
      {std::nextafter(kTwo63, 0.0), 9223372036854774784LL},
      {kTwo63, std::nullopt},
      {-kTwo63, kMin},
      {std::nextafter(-kTwo63, -kTwo63 * 2), std::nullopt},
      {std::numeric_limits<double>::max(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt64(c.value), c.expected) << std::setprecision(17) << c.value;
}

TEST(PercentEncode, KeepsOnlyTheUnreservedCharacters) {
  // The percent sign is encoded too, as "%25", so text that already looks like an escape cannot be
  // confused with one. Escapes have two upper-case digits, even for the byte 1.
  EXPECT_EQ(PercentEncode("&?# %a-._~"), "%26%3F%23%20%25a-._~");
  EXPECT_EQ(PercentEncode("\xE4\x01"), "%E4%01");
}

TEST(TrimBlanksAndControls, TakesEveryByteUpToASpaceOffBothEnds) {
  // Where char is signed, the byte B0 is negative, and a plain comparison with a space would strip
  // it. Some literals are split because a hex escape takes all hex digits that follow: "\x01a"
  // would be the single byte 1A.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},           {" \t\r\n", ""},   {"  KLM 123\t", "KLM 123"},
      {"\x01" "a b\x1F", "a b"}, {"\xB0" "12 ", "\xB0" "12"},  // bytes above 127 stay
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimBlanksAndControls(text), trimmed) << text;
}

TEST(FloatToStrDot, GivesTheShortestGeneralForm) {
  for (const auto& c : kFormatCases) {
    EXPECT_EQ(FloatToStrDot(c.value), c.expected) << "value " << c.value;
  }
}

TEST(FloatToStrDot, ReadsBackToTheSameFifteenDigits) {
  // None of these has more than 15 significant digits, so the text form loses nothing. A value
  // with more would come back rounded.
  for (double v : {52.123456, -0.000123, 6371.0, 1e-10, 3.14159265358979}) {
    EXPECT_DOUBLE_EQ(StrToFloatDot(FloatToStrDot(v)), v) << FloatToStrDot(v);
  }
}

TEST(SafeCopy, CutsOrGivesEmptyText) {
  struct Case { const char* text; int first, count; const char* expected; };
  // Positions count from 1, so starting at 4 gives "DEF" and the excess count is cut. A start
  // below 1 gives empty text instead of being moved up to the first character.
  const Case cases[] = {
      {"ABCDEF", 1, 3, "ABC"}, {"ABCDEF", 4, 10, "DEF"}, {"ABCDEF", 6, 1, "F"},
      {"ABCDEF", 7, 1, ""},    {"ABCDEF", 0, 3, ""},     {"ABCDEF", -1, 3, ""},
      {"ABCDEF", 2, 0, ""},    {"ABCDEF", 2, -5, ""},    {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeCopy(c.text, c.first, c.count), c.expected)
        << c.text << " " << c.first << " " << c.count;
  }
}

TEST(Padding, MakesTextsExactlyWidthWide) {
  struct Case { const char* text; int width; const char* right; const char* left; };
  // Text that is too long loses its right end in both functions, so "12345" at width 4 is "1234"
  // even when padding on the left. A negative width counts as 0.
  const Case cases[] = {
      {"ABC", 2, "AB", "AB"},     {"7", 4, "7   ", "   7"},   {"12345", 4, "1234", "1234"},
      {"ABC", 3, "ABC", "ABC"},   {"", 2, "  ", "  "},       {"ABC", 0, "", ""},
      {"ABC", -1, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.text << " " << c.width;
    EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.text << " " << c.width;
  }
}

TEST(OctToInt, ReadsOctalOrGivesZero) {
  struct Case { const char* text; int expected; };
  // "7700" is 7 * 512 + 7 * 64 = 4032. Eleven digits reach 2^31 - 1 exactly, and the next number
  // overflows to 0. Since "0" gives 0 as well, a caller cannot tell it from bad text.
  const Case cases[] = {
      {"7700", 4032}, {"7800", 0}, {"", 0},  {"0", 0},  {"1200", 640},
      {"17777777777", 2147483647}, {"20000000000", 0},  {" 7", 0}, {"-7", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OctToInt(c.text), c.expected) << c.text;
}

TEST(UtcNow, IsTheClocksUtcWhateverTheZone) {
  FakeClock clock(UtcTimePoint(2026, 12, 17, 3, 30), 3600);
  const TDateTime expected = EncodeDateTime({2026, 12, 17, 3, 30, 0, 0});
  EXPECT_DOUBLE_EQ(UtcNow(clock), expected);
  EXPECT_DOUBLE_EQ(UtcNowFromZone(clock, 3600), expected);
  // The zone moved on (daylight time began) since the program started.
  clock.setLocalOffsetSec(7200);
  // UtcNowFromZone subtracts the offset it is given from the local time. Local time is now two
  // hours ahead and only one is taken off, so the result is an hour late, which is 1/24 in a
  // TDateTime counted in days.
  EXPECT_NEAR(UtcNowFromZone(clock, 3600), expected + 1.0 / 24.0, 1e-9);
  EXPECT_DOUBLE_EQ(UtcNow(clock), expected);
}

TEST(MatchesMask, WildcardsWithoutRegardToCase) {
  struct Case { const char* name; const char* mask; bool matches; };
  // The mask "*.*" matches names without a dot, as README shows. For "abcabd" against "*abd" the
  // first "ab" leads nowhere, so the star has to go back and take in more. A question mark stands
  // for exactly one character.
  const Case cases[] = {
      {"a.ini", "*.ini", true},          {"A.INI", "*.ini", true},
      {"a.ini.bak", "*.ini", false},     {"a.sbs.ini", "*.sbs.ini", true},
      {"a.ini", "*.sbs.ini", false},     {"ab.rte", "a?.rte", true},
      {"a.rte", "a?.rte", false},        {"README", "*.*", true},
      {"x", "*", true},                  {"abc", "a*c", true},
      {"abcabd", "*abd", true},          {"abc", "a*d", false},
      {"\xC4" "rger.ini", "\xE4*.INI", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
  }
}

class FolderTest : public FolderFixture {
 protected:
  // Creates the file, or replaces its content if it is already there.
  void Touch(const std::string& name, const std::string& content = "") {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
};

// A folder is listed in no fixed order, so the lists are sorted before they are compared.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(FolderTest, ConfigListsSplitPlainAndDataInterfaceFiles) {
  Touch("a.ini");
  Touch("a.sbs.ini");
  Touch("b.INI");
  Touch("notes.txt");
  // The name fits the mask, yet folders must not appear in the lists.
  std::filesystem::create_directory(folder_ / "dir.ini");
  using V = std::vector<std::string>;
  // The plain list leaves out "a.sbs.ini", although it fits "*.ini" as well; otherwise there would
  // be a third entry. Both config lists drop the ending, while ListFiles keeps the full names.
  EXPECT_EQ(Sorted(ConfigListNames(folder_, "*.ini")), (V{"a", "b"}));
  EXPECT_EQ(Sorted(SbsConfigListNames(folder_, "*.sbs.ini")), (V{"a"}));
  EXPECT_EQ(Sorted(ListFiles(folder_, "*.ini")), (V{"a.ini", "a.sbs.ini", "b.INI"}));
}

TEST_F(FolderTest, CalibrationListDropsTheExtensionAndStopsAtOneHundred) {
  // Only the last extension is dropped, so "pic0.jpg.clb" is listed as "pic0.jpg". The 120 files
  // exceed the limit by 20, and which ones are left out is not checked.
  for (int i = 0; i < 120; ++i) Touch("pic" + std::to_string(i) + ".jpg.clb");
  const auto names = CalFileListNames(folder_, "*.clb");
  ASSERT_EQ(names.size(), 100u);
  for (const auto& n : names) EXPECT_EQ(n.find(".clb"), std::string::npos) << n;
}

TEST_F(FolderTest, MissingFolderGivesNoEntriesAndMissingFileSizeZero) {
  EXPECT_TRUE(ListFiles(folder_ / "missing", "*.*").empty());
  EXPECT_TRUE(ConfigListNames(folder_ / "missing", "*.ini").empty());
  EXPECT_EQ(FileSizeOf(folder_ / "missing.txt"), 0);
  // A folder counts as size 0, the same as a missing file, so 0 does not prove that an empty file
  // exists.
  EXPECT_EQ(FileSizeOf(folder_), 0);
  Touch("five.txt", "12345");
  EXPECT_EQ(FileSizeOf(folder_ / "five.txt"), 5);
}

}  // namespace
