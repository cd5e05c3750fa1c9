/*
 * Checks the way of the airline codes from web page to file: AlphaIdLines cuts tab-separated lines
 * out of the HTML, and SaveAlphaId and ReadAlphaId carry such lines to disk and back.
 * AlphaIdServer and AlphaIdRequest settle the host and the limits of the fetch. No request is
 * sent; the page is a constant.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "tools/core/alphaid.h"

using namespace torvask;

namespace {

// The page as the airline-code server sends it: a head row, airline rows
// (alternating row classes, a note in a span, a title cell), a tail row.
const char* const kPage =
    "<html><body><h1>ACARS</h1>\r\n<table class='acarsgreen'>\r\n"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>Code</td>"
    "<td class='acarsgreen'>Airline</td></tr>\r\n"
    "<tr class='odd'><td class='acarsgreen'></td><td class='acarsgreen'>AAL</td>"
    "<td class='acarsgreen'>American</td></tr>\r\n"
    "<tr><td class='acarsgreen'><span>Note</span></td></tr>\r\n"
    "<tr><td class='acarsgreen'>Europe</td></tr>\r\n"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>BAW</td>"
    "<td class='acarsgreen'>British\r\nAirways</td></tr>\r\n"
    "<tr class='odd'><td class='acarsgreen'></td><td class='acarsgreen'>DLH</td>"
    "<td class='acarsgreen'>Lufthansa</td></tr>\r\n"
    "<tr><td class='acarsgreen'></td><td class='acarsgreen'>end</td></tr>\r\n"
    "</table></body></html>";

// Rows without both a code and a name are left out, such as the span note, "Europe" and "end". The
// empty first cell becomes the leading tab, and a line break inside a cell vanishes without a
// blank: "British\r\nAirways" gives BritishAirways.
TEST(AlphaIdTest, TheTableBecomesTabLines) {
  const auto lines = AlphaIdLines(kPage);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"\tAAL\tAmerican", "\tBAW\tBritishAirways",
                                              "\tDLH\tLufthansa"}));
}

TEST(AlphaIdTest, PagesWithoutTheTableFail) {
  const char* const cases[] = {
      "<html>no table here</html>",
      "<table><tr><td class='acarsgreen'>Code</td></tr>",  // never closed
      "<td class='acarsgreen'>Code</td></tr><tr><td>\tAAL</td></tr></table>",  // two lines only
  };
  for (const char* page : cases) EXPECT_FALSE(AlphaIdLines(page).has_value()) << page;
}

TEST(AlphaIdTest, ServerFromTheEnvironmentOrTheBuild) {
  EXPECT_EQ(AlphaIdServer("127.0.0.1:8080"), "127.0.0.1:8080");
  EXPECT_EQ(AlphaIdServer("codes.example"), "codes.example");
  EXPECT_EQ(AlphaIdServer(nullptr), std::string(ALPHAID_TEST_DEFAULT_SERVER));
  EXPECT_EQ(AlphaIdServer(""), std::string(ALPHAID_TEST_DEFAULT_SERVER));
  // A malformed value gives no server at all instead of falling back to the default; 99999 is
  // above the highest port, 65535.
  for (const char* bad : {"host/path", "user@host", "host:99999", "host:", "ho st"})
    EXPECT_FALSE(AlphaIdServer(bad).has_value()) << bad;
  const HttpRequest request = AlphaIdRequest("127.0.0.1:8080");
  EXPECT_EQ(request.url, "http://127.0.0.1:8080/acars_translations.html");
  EXPECT_EQ(request.accept, "text/html, */*");
  EXPECT_EQ(request.connectTimeoutMs, 5000);
  EXPECT_EQ(request.readTimeoutMs, 10000);
  EXPECT_EQ(request.maxBodyBytes, 4u << 20);
}

TEST(AlphaIdTest, SavedLinesReadBack) {
  const auto file = MakeTempFolder("alphaid") / "alphaid.txt";
  // A file that does not exist reads as an empty list.
  EXPECT_TRUE(ReadAlphaId(file).empty());
  // The empty line in the middle must survive the round trip, while the final line end must not
  // add a fourth entry.
  const std::vector<std::string> lines{"\tAAL\tAmerican", "", "\tDLH\tLufthansa"};
  ASSERT_TRUE(SaveAlphaId(file, lines));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  EXPECT_EQ(text, "\tAAL\tAmerican\r\n\r\n\tDLH\tLufthansa\r\n");
  EXPECT_EQ(ReadAlphaId(file), lines);
}

}  // namespace
