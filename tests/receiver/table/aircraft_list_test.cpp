/*
 * Checks how one aircraft record becomes a line of fixed columns, and how such lines are sorted,
 * found by pointer position and coloured. Most tests start from a fully filled or a default
 * record, change a few fields and compare the exact text or style. The column positions are shared
 * knowledge: the squawk at offset 37 shows up in the line, under the header and as the highlighted
 * range. The Mode A/C code list and the decay of its counters are checked here too.
 */
#include "receiver/table/aircraft_list.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

// A record with every text column filled. Its altitude and selected altitude agree, (35000 + 40)
// div 100 = 350, so the line shows "=" instead of a second level.
TFlight Full() {
  TFlight f;
  f.valid = true;
  f.icao = "4CA123";
  f.callsign = "BAW123  ";
  f.altitude = 35000;
  f.altlabel = "F350";
  f.selalt = 350;
  f.vrate = 1200;
  f.gspeed = 450;
  f.track = 5;
  f.squawk = "7000";
  f.onground = 0;
  f.lat = 51.5;
  f.lon = -0.5;
  f.evenage = 3;
  f.bds40seen = 1;
  f.tc28seen = 1;
  return f;
}

TEST(AircraftList, LineColumns) {
  TFlight bare;
  bare.valid = true;
  bare.icao = "ABCDEF";

  // Each change moves one column: -150 is cut to "- 1" hundreds, a speed of 1000 does not fit
  // three digits and stays blank, and the position mark "*" takes the place of the "e".
  TFlight other = Full();
  other.selalt = 120;
  other.vrate = -150;
  other.gspeed = 1000;
  other.onground = 1;
  other.posmark = 2;
  other.bds40seen = 0;
  other.bds60seen = 1;
  other.tc30seen = 1;
  other.tc31seen = 1;

  // A rate of 50 is less than one hundred and leaves its column blank. Without an altitude the
  // level goes blank although altlabel is still set, while the selected altitude stays. The
  // surface odd half shows "o" even at age 0 and although evenage is still 3.
  TFlight surface = Full();
  surface.vrate = 50;
  surface.track = kUnknown;
  surface.sfcoddage = 0;
  surface.tc28seen = 0;
  surface.altitude = kUnknownAlt;

  struct Case {
    const char* name;
    TFlight f;
    std::string text;
  };
  // The control character at the end depends on the tc fields: 0x02 with tc28seen alone, 0x08 with
  // all three set, and none when none is set.
  const Case cases[] = {
      {"full", Full(), std::string("4CA123 BAW123   F350=    +12 450 005 7000  e.  ") + '\x02'},
      {"bare", bare, "ABCDEF" + std::string(41, ' ')},
      {"other", other, std::string("4CA123 BAW123   F350>120 - 1     005 7000 G*  .") + '\x08'},
      {"surface", surface, "4CA123 BAW123       >350     450     7000  o.  "},
  };
  for (const auto& c : cases) {
    const AircraftLine line = BuildAircraftLine(c.f);
    EXPECT_EQ(line.text, c.text) << c.name;
    // This holds for the bare record too, so an unknown squawk has to be four blanks and not an
    // empty string.
    EXPECT_EQ(line.text.substr(37, 4), c.f.squawk) << c.name;  // characters 38..41
    EXPECT_EQ(line.text.substr(0, 16).size(), 16u) << c.name;
  }
  EXPECT_EQ(kAircraftListHeader.substr(37, 4), "SSR ");  // the squawk sits under "SSR"
}

TEST(AircraftList, SelectedAltitudeEqualToTheFlightLevelShowsEquals) {
  TFlight f = Full();
  f.altitude = 34980;  // (34980 + 40) div 100 = 350
  EXPECT_EQ(BuildAircraftLine(f).altitude, "F350=   ");
  // (34950 + 40) div 100 = 349, which differs from 350, so both levels are shown. The label itself
  // is not recomputed and still reads F350.
  f.altitude = 34950;
  EXPECT_EQ(BuildAircraftLine(f).altitude, "F350>350");
}

TEST(AircraftList, SortKeysAndKeyedLines) {
  TFlight f = Full();
  // The "#" must come out as a blank in the sort key. Keyed lines carry more than the visible
  // text, and DrawnText has to give back exactly the line that went in, whatever the column.
  f.callsign = "AB#12   ";
  const AircraftLine line = BuildAircraftLine(f);
  const std::pair<int, const char*> keys[] = {{0, ""},     {1, "4CA123"}, {2, "AB 12   "}, {3, "F350=   "},
                                              {4, "+12"},  {5, "450"},    {6, "005"},      {7, "7000"}};
  for (const auto& [column, key] : keys) {
    EXPECT_EQ(SortKey(line, column), key) << column;
    EXPECT_EQ(DrawnText(KeyedLine(line, column)), line.text) << column;
  }
  EXPECT_EQ(DrawnText(kSortedAircraftListHeader), kAircraftListHeader);
  // The header has to compare below a text that opens with blanks, so that an ascending sort
  // leaves it on top. The next two checks show that case is ignored: in plain ASCII order "ABC"
  // would be less than "abc".
  EXPECT_TRUE(ListTextLess(kSortedAircraftListHeader, "        #x"));
  EXPECT_TRUE(ListTextLess("abc", "ABD"));
  EXPECT_FALSE(ListTextLess("ABC", "abc"));
}

TEST(AircraftList, SortColumnByPointer) {
  // The pairs sit on both edges of the columns. Gaps between columns and positions past the last
  // one give 0, while a position left of the list still counts as column 1.
  const std::pair<int, int> cases[] = {{-5, 1},  {35, 1},  {36, 0},  {42, 2},  {91, 2},  {92, 0},
                                       {98, 3},  {168, 3}, {175, 4}, {196, 4}, {203, 5}, {217, 5},
                                       {224, 6}, {245, 6}, {252, 7}, {280, 7}, {281, 0}};
  for (const auto& [x, column] : cases) EXPECT_EQ(SortColumnAt(x), column) << x;
}

TEST(AircraftList, ZeroPadded) {
  EXPECT_EQ(ZeroPadded(5, 3), "005");
  // The sign comes on top of the width, and a number that is too long is not cut.
  EXPECT_EQ(ZeroPadded(-1, 3), "-001");
  EXPECT_EQ(ZeroPadded(1234, 3), "1234");
  EXPECT_EQ(ZeroPadded(0, 4), "0000");
}

TEST(AircraftList, ModeACCodeLinesAndDecay) {
  ModeACTables tables;
  tables.sightings.fill(0);
  tables.sightings[0] = 11;
  tables.flightLevel[0] = 350;
  tables.sightings[1200] = 12;
  // A level of -9 leaves the brackets out, whereas -1 is a real level and is printed as F-001. The
  // table index is the code read as a decimal number, padded to four digits.
  tables.flightLevel[1200] = -9;
  tables.sightings[7700] = 50;
  tables.flightLevel[7700] = -1;
  tables.sightings[7777] = 10;  // not more than 10: not listed
  const std::vector<std::string> expected = {"0000 (F350)", "1200", "7700 (F-001)"};
  EXPECT_EQ(ModeACCodeLines(tables), expected);

  // The counters fall in steps, not by one: 11 drops to 5, 10 and 6 to 2, 5 and 1 to 1, and zero
  // or less to 0. One pass therefore takes a listed code of 11 off the list.
  const std::pair<int, int> decay[] = {{11, 5}, {10, 2}, {6, 2}, {5, 1}, {1, 1}, {0, 0}, {-3, 0}};
  for (std::size_t i = 0; i < std::size(decay); ++i) tables.sightings[i] = decay[i].first;
  DecayModeACSightings(tables);
  for (std::size_t i = 0; i < std::size(decay); ++i) EXPECT_EQ(tables.sightings[i], decay[i].second) << i;
}

TEST(AircraftList, LineStyles) {
  const ListRgb grey = {37, 37, 37}, lime = {0, 255, 0}, red = {255, 0, 0};
  EXPECT_EQ(StyleOfListLine({.plain = true, .header = true}).background, grey);
  EXPECT_EQ(StyleOfListLine({.header = true, .frozen = true}).background, (ListRgb{128, 0, 0}));
  EXPECT_EQ(StyleOfListLine({.header = true}).background, (ListRgb{0, 0, 106}));
  EXPECT_EQ(StyleOfListLine({.header = true}).text, (ListRgb{192, 192, 192}));
  EXPECT_EQ(StyleOfListLine({}).text, lime);  // a status line in the aircraft list

  struct Case {
    const char* name;
    void (*change)(TFlight&);
    ListRgb background, text;
    int first, count;
    ListRgb highlight;
  };
  // Where two marks are set, the order of precedence shows: SPI wins over alert, and alert over
  // intent. The climb and descent colours need more than 200 either way, and an unknown rate must
  // not pass for a steep one. Offset 37 with 4 characters is the squawk, 0 with 6 the address.
  const Case cases[] = {
      {"emergency", [](TFlight& f) { f.emergmark = 5; }, red, {255, 255, 255}, 0, 0, {}},
      {"acas", [](TFlight& f) { f.acasmark = 5; }, grey, red, 0, 0, {}},
      {"climb", [](TFlight& f) { f.vrate = 201; }, grey, {0, 255, 255}, 0, 0, {}},
      {"descent", [](TFlight& f) { f.vrate = -201; }, grey, {0xE8, 0x74, 0}, 0, 0, {}},
      {"level", [](TFlight& f) { f.vrate = 200; }, grey, lime, 0, 0, {}},
      {"unknown rate", [](TFlight& f) { f.vrate = kUnknownAlt; }, grey, lime, 0, 0, {}},
      {"ageing", [](TFlight& f) { f.life = 10; }, grey, {168, 168, 168}, 0, 0, {}},
      {"spi", [](TFlight& f) { f.spimark = 1; f.alertmark = 3; }, grey, lime, 37, 4, {255, 255, 0}},
      {"alert", [](TFlight& f) { f.alertmark = 3; f.intentmark = 6; }, grey, lime, 37, 4, {0xDF, 0x70, 0}},
      {"intent", [](TFlight& f) { f.intentmark = 6; }, grey, lime, 0, 6, {0xFF, 0x80, 0xFF}},
  };
  for (const auto& c : cases) {
    TFlight f;
    // A long life and a level rate keep the line lime, so each case shows only its own change.
    f.life = 30;
    f.vrate = 0;
    c.change(f);
    const ListLineStyle s = StyleOfListLine({.entry = &f});
    EXPECT_EQ(s.background, c.background) << c.name;
    EXPECT_EQ(s.text, c.text) << c.name;
    EXPECT_EQ(s.highlightFirst, c.first) << c.name;
    EXPECT_EQ(s.highlightCount, c.count) << c.name;
    // Without a highlighted range the highlight colour has no meaning and is not compared.
    if (c.count > 0) {
      EXPECT_EQ(s.highlightText, c.highlight) << c.name;
    }
  }
}

}  // namespace
