/*
 * Checks the text of the web pages by calling the page builders directly, with no server or
 * socket. A fixture fills a flight table with known aircraft and fixes the clock; BuildPage turns
 * path, names, table, values and clock into one string, which the tests cut into lines and
 * colon-separated fields to compare. The helpers for vertical rate, path lookup, refusal text and
 * raw deflate are tested on their own, without a table.
 */
#include "receiver/output/http_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "receiver/output/http_pages_deflate.h"
#include "receiver/decoder/receiver_text.h"
#include "../raw_inflate.h"

using namespace pellwin;

namespace {

// Keeps empty parts, which the field counts below depend on: "a::b" gives three parts, and n
// separators always give n + 1. Empty text therefore gives one empty part, not none.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Lines of a page; every line must end with LF.
std::vector<std::string> Lines(const std::string& page) {
  // An empty page has no lines, whereas Split would report one empty line. The last LF is cut off
  // below for the same reason: it ends a line and does not begin another.
  if (page.empty()) return {};
  EXPECT_EQ(page.back(), '\n');
  auto lines = Split(page.substr(0, page.size() - 1), '\n');
  return lines;
}

// A table with one aircraft of known values at index 3 and one that has only
// its address at index 7.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values are picked to show formatting: the padded callsign appears on the pages without
    // its blanks, and lat 51.4775123456 comes out as 51.47751 while lon keeps its six decimals, so
    // the cut is not at a fixed number of decimals.
    TFlight& a = table[3];
    a.valid = true;
    a.icao = "4CA123";
    a.callsign = "BAW123  ";
    a.category = "A3";
    a.squawk = "7000";
    a.lat = 51.4775123456;
    a.lon = -0.461389;
    a.altitude = 35000;
    a.altlabel = "F350";
    a.track = 275;
    a.gspeed = 450;
    a.vrate = -150;
    a.fs = 0;
    a.ca = 5;
    a.nacv = 2;
    a.selalt = 350;
    a.gnssdiff = -125;
    a.bds40seen = 1;
    a.bds50seen = 1;
    a.tc28seen = 1;
    a.lastupdate = 1'797'000'000;
    a.rawes = "8D4CA123E1";
    a.rawbds = "A0001838";

    TFlight& b = table[7];
    b.valid = true;
    b.icao = "ABCDEF";

    TFlight& gone = table[5];  // held an aircraft once: never listed
    gone.icao = "111111";
    gone.wasvalid = true;
  }

  // Members are built in the order of declaration, so sinks and clock have to stand before the
  // table that is constructed from them.
  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 3, 4, 5)};
  FlightTable table{sinks, clock};
  HttpPageNames names;
  HttpPageValues values = [] {
    HttpPageValues v;
    v.stationId = "STN1";
    return v;
  }();
};

TEST(HttpPageTexts, VerticalRateHundreds) {
  // The rate is divided by 100 and cut toward zero, so -150 gives "-1" and 250 gives "+2". The
  // plus sign follows the rate itself: 64 gives "+0", but -99 gives a plain "0". An unknown rate
  // gives empty text.
  const std::pair<int, const char*> cases[] = {
      {64, "+0"}, {-150, "-1"}, {kUnknownAlt, ""}, {0, "0"}, {-99, "0"}, {250, "+2"}, {-6400, "-64"},
  };
  for (const auto& [vrate, text] : cases) EXPECT_EQ(VerticalRateHundreds(vrate), text) << vrate;
}

TEST(HttpPageTexts, PathsMatchTheNamesExactly) {
  const HttpPageNames names{"/a", "/b", "/c", "/d"};
  EXPECT_EQ(PageForPath("/a", names), HttpPage::Table1);
  EXPECT_EQ(PageForPath("/b", names), HttpPage::Qbhoj0);
  EXPECT_EQ(PageForPath("/c", names), HttpPage::Table3);
  EXPECT_EQ(PageForPath("/d", names), HttpPage::Status);
  // Once a page is renamed its default path no longer leads to it.
  EXPECT_EQ(PageForPath("/table1", names), HttpPage::Unknown);
  EXPECT_EQ(PageForPath("/A", names), HttpPage::Unknown);
  EXPECT_EQ(PageForPath("", names), HttpPage::Unknown);
}

TEST_F(PagesTest, Table1LinesHave13FieldsAndEmptyUnknowns) {
  const auto lines = Lines(BuildPage("/table1", names, table, values, clock));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "BAW123:::4CA123:51.47751:-0.461389:F350:275:450:-1:7000::STN1");
  EXPECT_EQ(lines[1], ":::ABCDEF:::::::::STN1");
  for (const auto& line : lines) EXPECT_EQ(Split(line, ':').size(), 13u) << line;
}

TEST_F(PagesTest, Qbhoj0LinesHave53Fields) {
  const auto lines = Lines(BuildPage("/qbhoj0", names, table, values, clock));
  ASSERT_EQ(lines.size(), 2u);
  const auto known = Split(lines[0], ':');
  ASSERT_EQ(known.size(), 53u) << lines[0];
  // Pairs of field index and expected text. The rate appears twice, as -150 in field 19 and in
  // hundreds in field 20. Field 3 shows that a known zero is written as "0", while the same field
  // stays empty for the bare aircraft below. The three seen-flags set in the fixture are the three
  // 1s in fields 49 and 50.
  const std::pair<int, const char*> fields[] = {
      {0, "4CA123"}, {1, "A3"},    {2, "BAW123"}, {3, "0"},          {4, "5"},  {5, ""},
      {7, "7000"},   {8, "51.47751"}, {9, "-0.461389"}, {11, "2"},   {12, "F350"}, {13, "35000"},
      {16, "-125"},  {17, ""},     {19, "-150"},  {20, "-1"},        {22, "275"}, {27, "450"},
      {29, "2"},     {32, "350"},  {49, "110"},   {50, "001"},       {51, "1797000000"}, {52, "STN1"},
  };
  for (const auto& [index, text] : fields) EXPECT_EQ(known[static_cast<std::size_t>(index)], text) << index;

  // An aircraft known only by its address: everything empty but the address,
  // the seen-flags, the update stamp and the station.
  const auto bare = Split(lines[1], ':');
  ASSERT_EQ(bare.size(), 53u) << lines[1];
  for (std::size_t i = 1; i < 49; ++i) EXPECT_EQ(bare[i], "") << i;
  EXPECT_EQ(bare[0], "ABCDEF");
  EXPECT_EQ(bare[49], "000");
  EXPECT_EQ(bare[50], "000");
  EXPECT_EQ(bare[51], "0");
  EXPECT_EQ(bare[52], "STN1");
}

TEST_F(PagesTest, Table3LinesCarryTheRawTexts) {
  const auto lines = Lines(BuildPage("/table3", names, table, values, clock));
  ASSERT_EQ(lines.size(), 2u);
  // Eight fields, with no station at the end, unlike the other two table pages.
  EXPECT_EQ(lines[0], "4CA123:8D4CA123E1:::A0001838:::");
  EXPECT_EQ(lines[1], "ABCDEF:::::::");
}

TEST_F(PagesTest, TablePagesOfAnEmptyTableAreEmpty) {
  // Clearing valid is enough to drop an entry; its address and other values are still in the
  // table.
  table[3].valid = false;
  table[7].valid = false;
  for (const char* path : {"/table1", "/qbhoj0", "/table3"}) {
    EXPECT_EQ(BuildPage(path, names, table, values, clock), "") << path;
  }
}

TEST_F(PagesTest, StatusPage) {
  values.homeLat = 51.5;
  values.homeLon = -0.25;
  values.homeUse = true;
  values.commandLine = "\"/opt/pellwin\" -http";
  values.tunerTypeA = 5;
  values.gainA = 49.6;
  values.rtlAgcA = false;
  values.udpHost = "127.0.0.1";
  values.udpPort = "31012";
  values.portbase = 40000;
  values.orlevoVisible = true;
  table.cprRejected = 3;
  // The expected number is taken from the fake clock and lowered by 7200 seconds, while the date
  // text after it is the clock's own UTC time.
  const std::int64_t epoch =
      std::chrono::duration_cast<std::chrono::seconds>(clock.nowUtc().time_since_epoch()).count();
  // Comparing the whole vector fixes the order and number of the lines too. Values not set above,
  // such as the 0 after UDP=, are the defaults of HttpPageValues; the rejected count comes from
  // the table.
  const std::vector<std::string> expected = {
      "Pellwin - Version=" + VersionText(),
      "FORMAT=1:1:1",
      "UTC=" + std::to_string(epoch - 7200) + ":2026-12-17-03-04-05",
      "HOME=51.5:-0.25:1:STN1",
      "CMDLINE=\"/opt/pellwin\" -http",
      "TUNER=5",
      "GAIN=1:49.6:0",
      "UDP=0:127.0.0.1:31012",
      "IP=40000:0",
      "MODE=1:0:1",
      "Orlevo=1:0",
      "CPRREJECTED=3",
  };
  EXPECT_EQ(Lines(BuildPage("/table4", names, table, values, clock)), expected);
}

TEST_F(PagesTest, UnknownPathsGetTheRefusal) {
  const std::string refusal = "Good day, this is your Pellwin " + VersionText() +
                              " web server.\nYou have requested page /Table1, which is not recognized.\n"
                              "We wish you a nice day.\n";
  EXPECT_EQ(BuildPage("/Table1", names, table, values, clock), refusal);
  names.table1 = "/mine";
  EXPECT_NE(BuildPage("/table1", names, table, values, clock).find("page /table1, which"), std::string::npos);
}

TEST(HttpPageTexts, RefusalEchoesNoControlCharactersAndAtMost200) {
  // Of the first 21 characters, CR, LF, 0x01 and 0x7F are dropped, so 17 remain and the first A is
  // the 18th. The full 200 are still reached, which shows that the limit counts characters kept:
  // cutting before filtering would leave 196.
  const std::string hostile = "/x\r\nSet-Cookie: a=b\x01\x7f" + std::string(500, 'A');
  const auto lines = Lines(RefusalPage(hostile));
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "You have requested page ";
  const std::string suffix = ", which is not recognized.";
  const std::string echoed = lines[1].substr(prefix.size(), lines[1].size() - prefix.size() - suffix.size());
  EXPECT_EQ(echoed.size(), kMaxEchoedPath);
  EXPECT_EQ(echoed.substr(0, 18), "/xSet-Cookie: a=bA");
  // Plain char may be signed, and without the cast a byte from 0x80 up would compare as negative.
  for (const char c : echoed) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

TEST(HttpPageTexts, RawDeflateInflatesWithWindowBitsMinus15) {
  std::string big;
  // Gives 88,890 bytes, more than deflate's 32 KiB window, so packing and inflating have to work
  // across window boundaries. The size check below then asks for fewer than 22,222 packed bytes.
  for (int i = 0; i < 2000; ++i) big += "4CA123:::BAW123:51.47751:-0.461389:F350:" + std::to_string(i) + "\n";
  for (const std::string& text : {std::string(), std::string("x\n"), big}) {
    const auto packed = RawDeflate(text);
    ASSERT_TRUE(packed.has_value());
    // Raw deflate: no zlib header (0x78 ..).
    if (!packed->empty()) {
      EXPECT_NE(static_cast<unsigned char>((*packed)[0]), 0x78);
    }
    EXPECT_EQ(Inflate(*packed), text);
  }
  EXPECT_LT(RawDeflate(big)->size(), big.size() / 4);
}

}  // namespace
