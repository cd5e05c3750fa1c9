/*
 * Checks the text of the flight list, its sort keys and ordering, the log lines, and the pass that
 * builds them from the flight table. The first tests call the formatting functions on hand-made
 * records. The FlightListsTest cases write records into the table, set options in `in`, call Run
 * and then look at `out` for lines, caption and log, at the recording radar for colours and marks,
 * and at the table for ageing. Options and records stay in place between the runs of one test, so
 * later expectations build on earlier steps.
 */
#include "traffic/core/flight_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace torvask;

namespace {

constexpr TDateTime kNow = 46000.5;  // 2025-12-09 12:00 UTC
// TDateTime counts days, so one second is 1/86400 and the time limits below are multiples of this.
// The .5 in kNow is noon, which is why the log test expects "12:00:00.000".
constexpr double kSec = 1.0 / 86400.0;

// The colours and marks the pass gave each window, by (tag, index).
struct RecordingRadar : NoRadarWindows {
  // The map keeps the latest colour for a key, and a key stays absent when the pass set no colour.
  // The tests rely on that difference: an absent key means the window was left alone, not that it
  // got a default colour.
  void setFlightColour(int tag, int index, const ColorTriple& colour) override {
    colours[{tag, index}] = colour;
  }
  void setWindowUserColored(int tag, int index, bool colored) override {
    userColored[{tag, index}] = colored;
  }
  std::map<std::pair<int, int>, ColorTriple> colours;
  std::map<std::pair<int, int>, bool> userColored;
};

// An aircraft seen now, without position unless given one.
Tflight Aircraft(const std::string& label, const std::string& altlabel = "",
                 const std::string& vrate = "") {
  Tflight f;
  f.hex = "3C6544";
  f.label = label;
  f.callsign = label;
  f.altlabel = altlabel;
  f.vrate = vrate;
  f.active = 1;
  f.dropped = false;
  f.released = false;
  f.lastseen = kNow;
  // The log takes records with this flag set; the log test clears it on one aircraft to see it
  // skipped. The flag nopos is left at its default, which counts as "no position", so a positioned
  // aircraft needs nopos = false.
  f.updlog = true;
  return f;
}

class FlightListsTest : public ::testing::Test {
 protected:
  // Writes the record straight into the slot without AllocFlight, so a test chooses the index that
  // the list line, the colours and the marks are later checked against.
  int Put(int index, const Tflight& f) {
    table.flights[std::size_t(index)] = f;
    return index;
  }
  // An aircraft last seen more than 18 seconds ago becomes inactive and one last seen more than 90
  // seconds ago is dropped. A further call replaces the lines in `out` instead of adding to them,
  // so a test can run the pass repeatedly.
  void Run() { UpdateFlightListLines(table, colours, in, kNow, kNow - 18 * kSec, kNow - 90 * kSec, out); }

  // Must stay above `table`, which is constructed from it; members are initialised in the order
  // they are declared.
  RecordingRadar radar;
  FlightTable table{radar};
  ColourTables colours = DefaultColourTables();
  FlightListInputs in;
  FlightListResult out;
};

TEST(NoPositionLineTest, ColumnsOfAnAircraftWithoutPosition) {
  Tflight f = Aircraft("ABC123", "A045", "-12");
  const std::string line = NoPositionLine(f, 12, ListSortKey::none);
  // The key is 99999999 - 12 = 99999987 in columns 1 to 8. Then come the label padded to 12, '*'
  // for an active aircraft, the index right-aligned in 4, the altitude label, a gap that holds the
  // selected altitude when there is one, and the rate.
  EXPECT_EQ(line.substr(0, 38), "99999987ABC123      *  12A045     -12 ");
  EXPECT_EQ(line.size(), 77u);
  // The '#' is the last fixed column, at offset 76. The route follows it unpadded, so a line
  // without a route is exactly 77 characters long.
  EXPECT_EQ(line.substr(76), "#");
  f.route = "HAM-LHR";
  f.active = 0;
  const std::string routed = NoPositionLine(f, 12, ListSortKey::none);
  EXPECT_EQ(routed.substr(76), "#HAM-LHR");
  EXPECT_EQ(routed[20], '?') << "an inactive aircraft";
}

// Keys are 8 characters, cut or padded, and are compared as text in ascending order. Altitude is
// therefore stored as 999 minus the level: F350 gives 649 and A045 gives 954, so the higher
// aircraft comes first and one on the ground, at 999, last. A value too short to use gives a blank
// key, which sorts ahead of the digits.
TEST(NoPositionLineTest, SortKeys) {
  struct Row {
    const char* what;
    ListSortKey sort;
    std::string label, altlabel, registration, squawk;
    int index;
    const char* key;
  } rows[] = {
      {"id", ListSortKey::id, "DLH4AB", "", "", "", 5, "DLH4AB  "},
      {"id of a long label is cut", ListSortKey::id, "ABCDEFGHIJ", "", "", "", 5, "ABCDEFGH"},
      {"id by registration shows the address", ListSortKey::id, "&D-AIBC", "", "", "", 5, "~3C6544 "},
      {"flight level", ListSortKey::altitude, "X", "F350", "", "", 5, "649     "},
      {"altitude", ListSortKey::altitude, "X", "A045", "", "", 5, "954     "},
      {"on ground", ListSortKey::altitude, "X", "G000", "", "", 5, "999     "},
      {"no altitude label", ListSortKey::altitude, "X", "", "", "", 5, "        "},
      {"short altitude label", ListSortKey::altitude, "X", "F35", "", "", 5, "        "},
      {"registration", ListSortKey::registration, "X", "", "D-AIBCDEFG", "", 5, "D-AIBCDE"},
      {"one-letter registration", ListSortKey::registration, "X", "", "D", "", 5, "        "},
      {"squawk", ListSortKey::squawk, "X", "", "", "7700", 5, "7700    "},
      {"no squawk", ListSortKey::squawk, "X", "", "", "7", 5, "        "},
      {"none: higher index first", ListSortKey::none, "X", "", "", "", 0, "99999999"},
      {"none, last index", ListSortKey::none, "X", "", "", "", 1999, "99998000"},
  };
  for (const Row& r : rows) {
    Tflight f = Aircraft(r.label, r.altlabel);
    f.registration = r.registration;
    f.squawk = r.squawk;
    EXPECT_EQ(ListSortKeyText(f, r.index, r.sort), r.key) << r.what;
    // The same key has to open the full line, because the lines are ordered by comparing their
    // text from the first character on.
    EXPECT_EQ(NoPositionLine(f, r.index, r.sort).substr(0, 8), r.key) << r.what;
  }
}

TEST(NoPositionLineTest, SelectedAltitudeSpeedAndDirectionColumns) {
  struct Row {
    const char* what;
    void (*set)(Tflight&);
    // The base record is at F350, so a selected altitude of 350 counts as reached and shows '=',
    // while 360 is written out. Without bds40seen the value is ignored even when it is filled in.
    const char* columns31to38;  // selected altitude and rate
    // Ground speed is shown bare and takes precedence; the other speeds carry a letter, i, t or m,
    // to tell them apart. A track ends in the degree byte \xB0, whereas a heading used in its
    // place is marked by a leading H.
    const char* columns58to67;  // speed and direction
  } rows[] = {
      {"nothing", [](Tflight&) {}, "    +10 ", "          "},
      {"selected altitude reached", [](Tflight& f) { f.bds40seen = true; f.selalt = "350"; }, "=   +10 ", "          "},
      {"selected altitude differs", [](Tflight& f) { f.bds40seen = true; f.selalt = "360"; }, "360 +10 ", "          "},
      {"selected altitude not seen", [](Tflight& f) { f.selalt = "350"; }, "    +10 ", "          "},
      {"ground speed and track", [](Tflight& f) { f.gspeed = " 420"; f.track = "090"; }, "    +10 ", "420  090\xB0 "},
      {"indicated air speed", [](Tflight& f) { f.ias = "250"; }, "    +10 ", "i250      "},
      {"true air speed", [](Tflight& f) { f.tas = "445"; }, "    +10 ", "t445      "},
      {"mach", [](Tflight& f) { f.mach = "078"; }, "    +10 ", "m078      "},
      {"ground speed wins", [](Tflight& f) { f.gspeed = "300"; f.ias = "250"; }, "    +10 ", "300       "},
      {"heading without track", [](Tflight& f) { f.heading = "270"; }, "    +10 ", "     H270 "},
  };
  for (const Row& r : rows) {
    Tflight f = Aircraft("ABC123", "F350", "+10");
    r.set(f);
    const std::string line = NoPositionLine(f, 7, ListSortKey::id);
    EXPECT_EQ(line.substr(30, 8), r.columns31to38) << r.what;
    EXPECT_EQ(line.substr(57, 10), r.columns58to67) << r.what;
  }
}

TEST(NoPositionLineTest, IndexReadBackFromTheLine) {
  // 1999 and 0 are the two ends of the accepted range, and fill the four index columns completely
  // and with a single digit.
  EXPECT_EQ(ListLineIndex(NoPositionLine(Aircraft("A"), 1999, ListSortKey::id)), 1999);
  EXPECT_EQ(ListLineIndex(NoPositionLine(Aircraft("A"), 0, ListSortKey::id)), 0);
  // The index is read from offsets 21 to 24, so a line needs at least 25 characters; the second
  // row has 24. 2000 is one past the last index, and negative, blank or non-numeric columns also
  // give -1. The last row shows that text directly after the index does not disturb the reading.
  const std::pair<const char*, int> rows[] = {
      {"", -1},
      {"99999987ABC123      *  1", -1},  // too short
      {"99999987ABC123      *2000", -1},
      {"99999987ABC123      *  -1", -1},
      {"99999987ABC123      *    ", -1},
      {"99999987ABC123      *  x1", -1},
      {"99999987ABC123      *  12A045", 12},
  };
  for (const auto& [line, index] : rows) EXPECT_EQ(ListLineIndex(line), index) << '"' << line << '"';
}

// Folding to capitals matters for characters between the two alphabets: 'Z' (0x5A) is below '_'
// (0x5F), but 'z' (0x7A) would be above it. Bytes decide when two lines differ only in case, so
// different lines do not compare as equal. They compare as unsigned values; as signed char, \xB0
// would be negative and sort first.
TEST(NoPositionLineTest, ListOrderIgnoresTheCaseOfLetters) {
  EXPECT_TRUE(ListLineLess("abc", "ABD"));
  EXPECT_TRUE(ListLineLess("ABC", "abc")) << "equal without case: by bytes";
  EXPECT_FALSE(ListLineLess("abc", "ABC"));
  EXPECT_FALSE(ListLineLess("abc", "abc"));
  EXPECT_TRUE(ListLineLess("ABC", "ABC1"));
  EXPECT_TRUE(ListLineLess("999     ", "\xB0"));  // bytes above 127 sort last
  EXPECT_TRUE(ListLineLess("Z", "_")) << "letters fold to capitals";
}

TEST(NoPositionLogLineTest, QuotedFields) {
  Tflight f = Aircraft("DLH4AB");
  f.callsign = " DLH4AB ";
  f.gndmark = "0";
  f.stationid = "ST1";
  // Longer than the log keeps: latitude is cut, not rounded, to 10 characters (53.1234567) and
  // longitude to 11 (10.12345678). The callsign and the rate lose their surrounding blanks, and
  // the squawk "12" is padded to four.
  f.lattext = "53.123456789";
  f.lontext = "10.1234567890";
  f.vratelog = " -640";
  f.gspeedtext = "420";
  f.tracktext = "270";
  f.squawk = "12";
  const TDateTime at = EncodeDateTime({2025, 3, 7, 9, 5, 4, 321});
  EXPECT_EQ(NoPositionLogLine(f, at),
            "\"2025/03/07\",\"09:05:04.321\",\"3C6544\",\"DLH4AB\",\"0\",\"ST1\",\"53.1234567\","
            "\"10.12345678\",\"-640\",\"420\",\"270\",\"12  \"\r\n");

  Tflight none = Aircraft("");
  none.callsign.clear();
  // An empty callsign still yields its pair of quotes, so the fields after it keep their
  // positions.
  const std::string empty = NoPositionLogLine(none, at);
  EXPECT_NE(empty.find(",\"3C6544\",\"\","), std::string::npos) << empty;

  Tflight quoted = Aircraft("AB\"C");
  quoted.callsign = "AB\"C";
  EXPECT_NE(NoPositionLogLine(quoted, at).find(",\"AB\"\"C\","), std::string::npos)
      << "a quote inside a field is doubled";
}

// Limits are in hundreds of feet like the digits of an altitude label, with UNL as 999 and GND as
// 0. Text that is no number gives 1, not 0, so it differs from GND: an aircraft at level 0 lies
// below it.
TEST(AltitudeLimitTest, Texts) {
  EXPECT_EQ(AltitudeLimitValue("UNL"), 999);
  EXPECT_EQ(AltitudeLimitValue("GND"), 0);
  EXPECT_EQ(AltitudeLimitValue("250"), 250);
  EXPECT_EQ(AltitudeLimitValue("000"), 0);
  EXPECT_EQ(AltitudeLimitValue("abc"), 1);
}

TEST_F(FlightListsTest, ListsAircraftWithoutPositionAndCountsThemInTheCaption) {
  Put(3, Aircraft("NOPOS1"));
  Tflight positioned = Aircraft("WITHPOS");
  positioned.nopos = false;
  Put(4, positioned);
  Tflight marked = positioned;
  marked.arrival = true;
  Put(5, marked);  // gets its colours, but no line while "Pos" is up
  Tflight dropped = Aircraft("GONE");
  dropped.dropped = true;
  Put(6, dropped);

  Run();
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(ListLineIndex(out.lines[0]), 3);
  EXPECT_EQ(out.caption, "1 no position flights");
  // Tag 2 is the second window. A positioned aircraft is coloured there by this pass when it
  // carries a mark such as arrival; the plain one at index 4 is not, and the dropped one at index
  // 6 is skipped altogether.
  EXPECT_TRUE(radar.colours.count({2, 5})) << "an arrival is coloured";
  EXPECT_FALSE(radar.colours.count({2, 4}));
  EXPECT_FALSE(radar.colours.count({2, 6}));

  // Now both positioned aircraft join the one without position, giving 3 lines. The dropped one
  // stays out, and the caption changes its wording along with the count.
  in.allAircraft = true;
  Run();
  EXPECT_EQ(out.lines.size(), 3u);
  EXPECT_EQ(out.caption, "3 flights");
}

TEST_F(FlightListsTest, AltitudeFilterTakesTheLimitsOfTheWindowTheCaptionNames) {
  Put(1, Aircraft("HIGH", "F350"));
  Put(2, Aircraft("MID", "F200"));
  Put(3, Aircraft("GROUND", "G000"));
  Put(4, Aircraft("LOW", "A045"));
  Put(5, Aircraft("NOALT"));
  // With 100 to 300 in window 2, F200 passes while F350, A045 (45) and G000 (0) fail. NOALT has no
  // level to compare and is listed whatever the limits are.
  in.limits[0] = {"GND", "UNL"};
  in.limits[1] = {"100", "300"};
  struct Row {
    bool down;
    const char* caption;
    std::vector<int> listed;
  } rows[] = {
      {false, "Fi2", {1, 2, 3, 4, 5}},
      {true, "Fi1", {1, 2, 3, 4, 5}},
      {true, "Fil", {1, 2, 3, 4, 5}},  // any caption but "Fi2" is window 1
      {true, "Fi2", {2, 5}},
  };
  for (const Row& r : rows) {
    in.filterDown = r.down;
    in.filterCaption = r.caption;
    Run();
    std::vector<int> listed;
    for (const std::string& line : out.lines) listed.push_back(ListLineIndex(line));
    EXPECT_EQ(listed, r.listed) << r.caption << (r.down ? " down" : " up");
  }
  in.limits[0] = {"050", "UNL"};
  in.filterCaption = "Fi1";
  Run();
  EXPECT_EQ(out.lines.size(), 3u) << "ground and A045 below a lower limit of 50";
}

TEST_F(FlightListsTest, TrendAndUserColoursPerWindow) {
  const auto& dc = colours.displaycolors;
  const ColorTriple climbing = dc[kColorUserFirst + 2], descending = dc[kColorUserFirst + 3];
  const ColorTriple user1 = dc[kColorUserFirst + 7], user2 = dc[kColorUserFirst + 8];
  // If both colours were equal in the default tables, the rows below could not tell a climbing
  // aircraft from a merely active one.
  ASSERT_NE(climbing, dc[kColorActive]);
  // Element 0 belongs to window tag 1 and element 1 to tag 2. Trend colours are switched on in the
  // second window only, so any colour seen for tag 1 must come from a user item.
  in.colours[1].climbing = in.colours[1].descending = true;
  in.colours[0].user[0] = true;
  in.colours[0].userText[0] = "DLH";
  in.colours[1].user[0] = in.colours[1].user[1] = true;
  // Matches a registration as well as a label: the row with label "X" and registration "D-AIBC"
  // gets this item's colour, which also takes precedence over the climbing colour of its +20 rate.
  in.colours[1].userText[0] = "D-AI";
  in.colours[1].userText[1] = "";  // checked but empty: matches nothing

  struct Row {
    const char* what;
    Tflight f;
    ColorTriple window2;
    std::optional<ColorTriple> window1;
    bool userColored1, userColored2;
  };
  Tflight inactive = Aircraft("X", "", "+20");
  inactive.active = 0;
  Tflight trendUp = Aircraft("X", "", "");
  trendUp.vtrend = 1;
  Tflight byRegistration = Aircraft("X", "", "+20");
  byRegistration.registration = "D-AIBC";
  std::vector<Row> rows = {
      {"climbing", Aircraft("X", "", "+20"), climbing, {}, false, false},
      {"descending", Aircraft("X", "", "-5"), descending, {}, false, false},
      {"one digit up to 4 keeps the colour", Aircraft("X", "", "+4"), dc[kColorActive], {}, false, false},
      {"one digit 0", Aircraft("X", "", "+0"), climbing, {}, false, false},
      {"no sign", Aircraft("X", "", "120"), dc[kColorActive], {}, false, false},
      {"trend without rate", trendUp, climbing, {}, false, false},
      {"inactive", inactive, dc[kColorInactive], {}, false, false},
      {"user colour of window 1 only", Aircraft("DLH4AB", "", "+20"), climbing, user1, true, false},
      {"user colour of window 2", byRegistration, user1, {}, false, true},
  };
  (void)user2;
  for (Row& r : rows) {
    // Without clearing, a colour or mark from the previous row would still be found under index 9
    // and could hide that the pass set nothing.
    radar.colours.clear();
    radar.userColored.clear();
    table.ClearAllFlights();
    Put(9, r.f);
    Run();
    EXPECT_EQ(radar.colours.at({2, 9}), r.window2) << r.what;
    // nullopt stands for "no colour was set", so the comparison also fails when window 1 is
    // coloured without reason.
    EXPECT_EQ(radar.colours.count({1, 9}) ? std::optional(radar.colours.at({1, 9})) : std::nullopt,
              r.window1)
        << r.what;
    // at() throws on a missing key, so these two checks also require that the pass reports the
    // mark for both windows when it is false.
    EXPECT_EQ(radar.userColored.at({1, 9}), r.userColored1) << r.what;
    EXPECT_EQ(radar.userColored.at({2, 9}), r.userColored2) << r.what;
  }

  // The last matching item wins.
  in.colours[1].userText[1] = "4AB";
  table.ClearAllFlights();
  // "D-AI4AB" contains both "D-AI" of item 0 and "4AB" of item 1, so the later item decides.
  Put(9, Aircraft("D-AI4AB"));
  Run();
  EXPECT_EQ(radar.colours.at({2, 9}), user2);

  // "UC" lists only user-coloured aircraft, in either window.
  in.userColouredOnly = true;
  Put(10, Aircraft("DLH1"));
  Put(11, Aircraft("OTHER"));
  Run();
  // Index 9 qualifies through window 2 and index 10 through "DLH" in window 1; index 11 matches no
  // item in either window.
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(ListLineIndex(out.lines[0]), 9);
  EXPECT_EQ(ListLineIndex(out.lines[1]), 10);
}

TEST_F(FlightListsTest, LogLinesOfAircraftWithoutPosition) {
  Put(1, Aircraft("LOGGED"));
  Tflight positioned = Aircraft("WITHPOS");
  positioned.nopos = false;
  Put(2, positioned);
  Tflight notMerged = Aircraft("OLD");
  notMerged.updlog = false;
  Put(3, notMerged);
  in.allAircraft = true;

  Run();
  EXPECT_TRUE(out.logLines.empty()) << "the log is not open";

  // Logging needs both this and logWithoutPosition; either one alone leaves the log empty.
  in.logOpen = true;
  Run();
  EXPECT_TRUE(out.logLines.empty()) << "cbsavenopos unchecked";

  in.logWithoutPosition = true;
  in.filterDown = true;
  // F100 is level 100, below 500, so the list hides that aircraft, yet it must still be logged.
  // The positioned aircraft is not logged although allAircraft lists it.
  in.limits[0] = {"500", "UNL"};
  Put(4, Aircraft("FILTERED", "F100"));
  Run();
  ASSERT_EQ(out.logLines.size(), 2u) << "the filter hides lines, not log lines";
  EXPECT_NE(out.logLines[0].find("\"LOGGED\""), std::string::npos);
  EXPECT_EQ(out.logLines[0].substr(0, 28), "\"2025/12/09\",\"12:00:00.000\",");
  EXPECT_NE(out.logLines[1].find("\"FILTERED\""), std::string::npos);

  // FILTERED is logged again although the run before already logged it: the pass does not clear
  // updlog. LOGGED matches no user text and falls out.
  in.logUserColouredOnly = true;
  in.colours[0].user[3] = true;
  in.colours[0].userText[3] = "FILT";
  Run();
  ASSERT_EQ(out.logLines.size(), 1u);
  EXPECT_NE(out.logLines[0].find("\"FILTERED\""), std::string::npos);
}

TEST_F(FlightListsTest, SelectedAircraftIsVisitedLast) {
  Put(1, Aircraft("FIRST"));
  Put(2, Aircraft("SECOND"));
  // The log lines come out in the order the table is walked, which makes them a record of the
  // visiting order: index 1 would come first if it were not selected.
  in.logOpen = in.logWithoutPosition = true;
  in.selected = 1;
  Run();
  ASSERT_EQ(out.logLines.size(), 2u);
  EXPECT_NE(out.logLines[0].find("SECOND"), std::string::npos);
  EXPECT_NE(out.logLines[1].find("FIRST"), std::string::npos);
}

TEST_F(FlightListsTest, AgesAircraftWithoutPosition) {
  Tflight stale = Aircraft("STALE");
  stale.lastseen = kNow - 30 * kSec;  // past uinactive (18 s), before udrop (90 s)
  Put(1, stale);
  Tflight old = Aircraft("OLD");
  old.lastseen = kNow - 100 * kSec;
  Put(2, old);
  Run();
  EXPECT_EQ(table.flights[1].active, 0);
  EXPECT_FALSE(table.flights[1].dropped);
  EXPECT_TRUE(table.flights[2].dropped);
  // Lines are built from the state before ageing, so OLD, already 100 seconds old, is still listed
  // in the run that drops it and disappears in the next one.
  EXPECT_EQ(out.lines.size(), 2u) << "listed before they age";
  Run();
  EXPECT_EQ(out.lines.size(), 1u);
}

}  // namespace
