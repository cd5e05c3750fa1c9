/*
 * Loads country address blocks from text and looks up the country of a hexadecimal aircraft
 * address. A missing file leaves the table empty.
 */
#include "traffic/core/countries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace torvask;

namespace {

// The 24 digits are address bits, and x marks the free ones. Germany's 001111 followed by free
// bits starts at 0011 1100, which is 3C0000. Lines without a full pattern or a comma are skipped,
// and blanks around names are trimmed.
constexpr const char* kCountries =
    "Ireland=010011001010xxxxxxxxxxxx,EI\r\n"
    "Germany=001111xxxxxxxxxxxxxxxxxx,D\r\n"
    "no equals sign line\r\n"
    "Short=0101,X\r\n"
    "NoComma=0101010101010101xxxxxxxx\r\n"
    "  United Kingdom  =010000xxxxxxxxxxxxxxxxxx,G\r\n";

TEST(Countries, LoadBuildsSortedBlockStarts) {
  CountryTable t;
  t.LoadCountriesFromText(kCountries);
  const std::vector<std::string> want = {"3C0000 Germany", "400000 United Kingdom",
                                         "4CA000 Ireland"};
  EXPECT_EQ(t.entries(), want);
}

TEST(Countries, CountryOfAddress) {
  CountryTable t;
  t.LoadCountriesFromText(kCountries);
  struct Case {
    const char *hex, *want;
  };
  const Case cases[] = {
      {"3C6586", "Germany"},
      {"3C0000", "Germany"},  // the first address of a block is in it
      {"4CA000", "Ireland"},
      {"4ca123", "Ireland"},
      {"43BFFF", "United Kingdom"},
      {"3BFFFF", "Unknown"},  // before every block
      {"000000", "Unknown"},
      {"FS2004", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t.CountryOfAddress(c.hex), c.want) << c.hex;
}

TEST(Countries, MissingFileGivesEmptyTable) {
  CountryTable t;
  // The table is filled first, so the failed load must also clear what was there.
  t.LoadCountriesFromText(kCountries);
  t.LoadCountries(std::filesystem::temp_directory_path() / "no-such-dir-x" / "countries.dat");
  EXPECT_TRUE(t.entries().empty());
  EXPECT_EQ(t.CountryOfAddress("4CA123"), "");
  EXPECT_EQ(t.CountryOfAddress("000000"), "Unknown");
}

}  // namespace
