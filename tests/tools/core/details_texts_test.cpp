/*
 * Checks the text functions behind a details window: header values, image search query, tab
 * addresses, the index held in a console line and the name of an XML file. Each test fills a
 * Tflight or TSQLAircraft by hand, or passes plain strings, and compares the returned text. The
 * functions are called without a window, a file or a network.
 */
#include "tools/core/details_texts.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

// The vertical rate arrives in hundreds as text: " -5 " is trimmed and gets two zeros, giving
// "-500", while a blank one stays empty instead of becoming "00". Speed and track get one decimal
// and their unit, and an empty value gets no unit either. The degree sign is the single byte B0,
// not UTF-8.
TEST(DetailsHeaderTest, LiveValuesAsTheHeaderShowsThem) {
  struct Case {
    const char* vrate;
    const char* gspeed;
    const char* track;
    const char *wantVr, *wantGs, *wantTt;
  };
  const Case cases[] = {
      {"+12", "450", "270", "+1200", "450.0 kts", "270.0\xB0"},
      {" -5 ", "", "", "-500", "", ""},
      {"  ", "7", "5", "", "7.0 kts", "5.0\xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("vrate '") + c.vrate + "' gspeed '" + c.gspeed + "' track '" + c.track + "'");
    Tflight f;
    f.vrate = c.vrate;
    f.gspeed = c.gspeed;
    f.track = c.track;
    const DetailsHeader h = HeaderOf(f, false);
    EXPECT_EQ(h.lbvr, c.wantVr);
    EXPECT_EQ(h.lbgs, c.wantGs);
    EXPECT_EQ(h.lbtt, c.wantTt);
  }
}

// The second argument of HeaderOf selects the console form, which drops the '#' after the
// callsign. Position, altitude label and squawk pass through as text, and clearing active is
// enough to turn the status to "Inactive".
TEST(DetailsHeaderTest, CallsignStatusAndPosition) {
  Tflight f;
  f.label = "DLH4AB#";
  f.lattext = "53.5";
  f.lontext = "10.0";
  f.altlabel = "F350";
  f.squawk = "1000";
  f.active = 1;
  DetailsHeader stack = HeaderOf(f, false);
  EXPECT_EQ(stack.lbcs, "DLH4AB#");
  EXPECT_EQ(HeaderOf(f, true).lbcs, "DLH4AB") << "the console shows no #";
  EXPECT_EQ(stack.lblat, "53.5");
  EXPECT_EQ(stack.lblong, "10.0");
  EXPECT_EQ(stack.lbalt, "F350");
  EXPECT_EQ(stack.lbsquawk, "1000");
  EXPECT_STREQ(StatusText(stack.status), "OKAY");
  f.active = 0;
  EXPECT_STREQ(StatusText(HeaderOf(f, false).status), "Inactive");
  EXPECT_STREQ(StatusText(DetailsStatus::Deleted), "Deleted");
}

// Sets just the two columns that the templates name as %6 and %13. Column 1 has to stay empty,
// because the "%x+y" case falls back to it and expects nothing before the plus.
TSQLAircraft RowWithRegistration(const std::string& registration) {
  TSQLAircraft row;
  row.setColumn(6) = registration;
  row.setColumn(13) = "B738";
  return row;
}

// A plus in the template joins parts and stays a plus, but a column's content is percent-encoded,
// so "G ABC&x=1" cannot add a parameter to the address. The single byte F6 becomes C3 B6 first, so
// it is sent as UTF-8. An empty last part takes its plus with it ("%6+"), while an empty first
// part leaves it standing ("+registration").
TEST(ImageSearchTest, TemplateExpansion) {
  struct Case {
    const char* templateText;
    const char* registration;
    const char* want;
  };
  const Case cases[] = {
      {"%6+registration", "D-ABCD", "D-ABCD+registration"},
      {"%6+registration", "", "+registration"},
      {"%6", "D-ABCD", "D-ABCD"},
      {"%6+", "D-ABCD", "D-ABCD"},
      {"%6+%13", "D-ABCD", "D-ABCD+B738"},
      {"plane+%6", "D-ABCD", "plane+D-ABCD"},
      {"%x+y", "D-ABCD", "+y"},  // no number reads as column 1, empty here
      {"%99+y", "D-ABCD", "+y"},
      {"%6+registration", "G ABC&x=1", "G%20ABC%26x%3D1+registration"},
      {"%6", "K\xF6ln", "K%C3%B6ln"},
      {"a b", "", "a%20b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templateText) + " with " + c.registration);
    EXPECT_EQ(ImageSearchQuery(c.templateText, RowWithRegistration(c.registration)), c.want);
  }
}

TEST(DetailsUrlsTest, TabAddresses) {
  // The query comes in already encoded and is appended as it is, so its plus survives. The two
  // functions below encode their arguments themselves.
  EXPECT_EQ(ImageSearchUrl("https://img.example", "D-ABCD+registration"),
            "https://img.example/images?q=D-ABCD+registration");
  EXPECT_EQ(GreatCircleUrl("http://gc.example", "", ""), "http://gc.example/cgi-bin/gc?PATH=-");
  EXPECT_EQ(GreatCircleUrl("http://gc.example", "HAM", "L&R"),
            "http://gc.example/cgi-bin/gc?PATH=HAM-L%26R");
  EXPECT_EQ(FlightTrackingUrl("https://t.example", "DLH4AB"), "https://t.example/live/flight/DLH4AB");
  EXPECT_EQ(FlightTrackingUrl("https://t.example", "../a/b?c"),
            "https://t.example/live/flight/..%2Fa%2Fb%3Fc")
      << "the flight is one path segment";
}

TEST(ConsoleLineIndexTest, IndexFromCharacters22To25) {
  // These 21 characters put the next four into places 22 to 25. In "  17 rest" those four are "
  // 17", so the text behind them does not count.
  const std::string prefix(21, 'x');
  EXPECT_EQ(ConsoleLineIndex(prefix + "  17 rest"), 17);
  EXPECT_EQ(ConsoleLineIndex(prefix + "1999"), 1999);
  EXPECT_EQ(ConsoleLineIndex(prefix + "    rest"), std::nullopt) << "empty text";
  EXPECT_EQ(ConsoleLineIndex(prefix), std::nullopt) << "short line";
  EXPECT_EQ(ConsoleLineIndex(prefix + "  -3"), std::nullopt);
  EXPECT_EQ(ConsoleLineIndex(prefix + "2000"), std::nullopt) << "outside the table";
  EXPECT_EQ(ConsoleLineIndex(prefix + " abc"), 1) << "no number reads as 1";
}

// The whole text has to match: five or seven digits, a 'G' or a slash give no name at all, so
// "../../x" cannot become part of a path. The case of the digits is kept.
TEST(UserDataXmlNameTest, OnlySixHexDigits) {
  EXPECT_EQ(UserDataXmlName("3C6444"), "3C6444.xml");
  EXPECT_EQ(UserDataXmlName("abcdef"), "abcdef.xml");
  for (const char* bad : {"", "3C644", "3C64444", "../../x", "3C644G", "3C/444"})
    EXPECT_EQ(UserDataXmlName(bad), std::nullopt) << bad;
}

}  // namespace
