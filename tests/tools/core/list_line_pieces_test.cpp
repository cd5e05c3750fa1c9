/*
 * Checks how a finished list line is cut into drawn pieces with a place, a colour, an italic flag
 * and frames. Three row builders are covered: NoPositionRow and ConsoleRow give four pieces,
 * StackRow gives one. Each takes the line as text together with the Tflight it belongs to: the
 * text supplies what is shown, while the flags of the flight decide colour and frames. The tests
 * start from one ordinary flight and change a field or two per case.
 */
#include "tools/core/list_line_pieces.h"

#include <gtest/gtest.h>

#include <array>

#include "traffic/core/flight_lists.h"

using namespace torvask;

namespace {

const ColourTables kColours = DefaultColourTables();
const ColorTriple kListColour{0.25f, 0.5f, 0.75f};
const ColorTriple& Inactive() { return kColours.displaycolors[kColorInactive]; }

// Four pieces in the list colour at xs, none running into the next.
void ExpectFourPiecesSideBySide(const DrawnRow& row, const std::array<int, 4>& xs) {
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(row.pieces[k].x, xs[k]);
    EXPECT_EQ(row.pieces[k].colour, kListColour);
    if (k < 3) {
      EXPECT_LE(xs[k] + int(row.pieces[k].text.size()) * kListCharAdvance, xs[k + 1])
          << "piece " << k << " runs into the next";
    }
  }
}

// The plain case: both validity flags are set and the altitude is current, so nothing is drawn
// inactive, italic or framed. A test that changes one field therefore sees the effect of that
// field alone.
Tflight Aircraft() {
  Tflight f;
  f.hex = "3C6544";
  f.label = "DLH4AB";
  f.altlabel = "F350";
  f.vrate = "+20";
  f.registration = "D-AIBC";
  f.actype = "A320";
  f.squawk = "1000";
  f.gspeed = "420";
  f.track = "090";
  f.active = 1;
  f.altcurrent = 1;
  f.bds40valid = true;
  f.bds60valid = true;
  return f;
}

// Builds the line with NoPositionLine instead of a fixed text, so these tests also fail when the
// column layout of the line and the cutting of it drift apart.
DrawnRow Row(const Tflight& f) {
  return NoPositionRow(NoPositionLine(f, 12, ListSortKey::id), f, kListColour, kColours);
}

TEST(NoPositionRowTest, PiecesAndTheirPlaces) {
  const DrawnRow row = Row(Aircraft());
  ASSERT_EQ(row.pieces.size(), 4u);
  EXPECT_EQ(row.pieces[0].text, " DLH4AB      F350 ");
  EXPECT_EQ(row.pieces[1].text, "    ");
  EXPECT_EQ(row.pieces[2].text, "+20 D-AIBC  A320  1000 ");
  EXPECT_EQ(row.pieces[3].text.substr(0, 10), "420  090\xB0 ");
  EXPECT_EQ(row.pieces[3].text.back(), '#');
  ExpectFourPiecesSideBySide(row, {0, 124, 148, 310});
  EXPECT_FALSE(row.italic);
  EXPECT_TRUE(row.frames.empty());
}

TEST(NoPositionRowTest, RouteShowsADegreeSignBeforeTheId) {
  Tflight f = Aircraft();
  f.route = "HAM-LHR";
  const DrawnRow row = Row(f);
  // The literal is split because a hex escape takes in every hex digit that follows, and the D of
  // the label is one. The sign replaces the leading blank, so the columns behind it do not move.
  EXPECT_EQ(row.pieces[0].text.substr(0, 7), "\xB0" "DLH4AB");
  EXPECT_EQ(row.pieces[3].text.substr(row.pieces[3].text.size() - 8), "#HAM-LHR");
}

// Two pieces can go inactive independently. The selected altitude follows bds40valid. The speed
// follows bds60valid just when the indicated speed is shown, so a ground speed keeps the list
// colour even with that flag cleared.
TEST(NoPositionRowTest, StaleDataDrawsInTheInactiveColour) {
  struct Case {
    const char* what;
    void (*set)(Tflight&);
    bool selectedInactive, speedInactive;
  } cases[] = {
      {"all valid", [](Tflight&) {}, false, false},
      {"selected altitude not valid", [](Tflight& f) { f.bds40valid = false; f.bds40seen = true; f.selalt = "300"; }, true, false},
      {"indicated speed not valid", [](Tflight& f) { f.gspeed.clear(); f.ias = "250"; f.bds60valid = false; }, false, true},
      {"indicated speed valid", [](Tflight& f) { f.gspeed.clear(); f.ias = "250"; }, false, false},
      {"ground speed, enhanced data not valid", [](Tflight& f) { f.bds60valid = false; }, false, false},
  };
  for (const Case& c : cases) {
    Tflight f = Aircraft();
    c.set(f);
    const DrawnRow row = Row(f);
    ASSERT_EQ(row.pieces.size(), 4u) << c.what;
    EXPECT_EQ(row.pieces[1].colour, c.selectedInactive ? Inactive() : kListColour) << c.what;
    EXPECT_EQ(row.pieces[3].colour, c.speedInactive ? Inactive() : kListColour) << c.what;
    EXPECT_EQ(row.pieces[0].colour, kListColour) << c.what;
  }
  Tflight f = Aircraft();
  f.gspeed.clear();
  f.ias = "250";
  f.bds60valid = false;
  // Without a ground speed the indicated one takes its place, marked with an 'i'.
  EXPECT_EQ(Row(f).pieces[3].text.substr(0, 4), "i250");
}

// An emergency outranks the ground colour when both are set. An altitude that is not current
// changes the font and not the colour. Ident state 2 gives a dotted frame, while 1 and 3 give a
// solid one.
TEST(NoPositionRowTest, ColourFontAndFrame) {
  const auto& dc = kColours.displaycolors;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(Tflight&);
    ColorTriple colour;
    bool italic;
    RowFrame frame;
  } cases[] = {
      {"on ground", [](Tflight& f) { f.gndmark = "1"; }, dc[kColorOnGround], false, RowFrame::none},
      {"emergency wins", [](Tflight& f) { f.gndmark = "1"; f.emergcolour = true; }, dc[kColorDistress], false, RowFrame::none},
      {"no current altitude", [](Tflight& f) { f.altcurrent = 0; }, kListColour, true, RowFrame::none},
      {"identing", [](Tflight& f) { f.idstate = 1; }, kListColour, false, RowFrame::solid},
      {"ident fading", [](Tflight& f) { f.idstate = 2; }, kListColour, false, RowFrame::dotted},
      {"other ident state", [](Tflight& f) { f.idstate = 3; }, kListColour, false, RowFrame::solid},
  };
  for (const Case& c : cases) {
    // A fresh flight for each case, so that changes do not add up.
    Tflight f = Aircraft();
    c.set(f);
    const DrawnRow row = Row(f);
    EXPECT_EQ(row.pieces[0].colour, c.colour) << c.what;
    EXPECT_EQ(row.italic, c.italic) << c.what;
    if (c.frame == RowFrame::none) {
      EXPECT_TRUE(row.frames.empty()) << c.what;
    } else {
      EXPECT_EQ(row.frames, (std::vector<DrawnFrame>{{c.frame, 0, 64, c.colour}})) << c.what;
    }
  }
}

// Characters 1 to 8 (sort key) and 21 to 25 (the '*' and the index "  12") are left out, so the
// label is followed directly by "F350". The index behind the '@' stays.
TEST(StackRowTest, HidesSortKeyActiveMarkAndIndex) {
  const std::string line =
      "DLH4AB  DLH4AB      *  12F350 =   +20 D-AIBC  A320  1000 420 090\xB0      @12";
  Tflight f = Aircraft();
  const DrawnRow row = StackRow(line, f, kListColour, kColours);
  ASSERT_EQ(row.pieces.size(), 1u);
  EXPECT_EQ(row.pieces[0].text, "DLH4AB      F350 =   +20 D-AIBC  A320  1000 420 090\xB0      @12");
  EXPECT_EQ(row.pieces[0].x, 2);
  EXPECT_EQ(row.pieces[0].colour, kListColour);
  // The text has 61 characters, so starting at 2 it ends within 400 with an advance of 6, but not
  // with 7.
  EXPECT_LE(2 + int(row.pieces[0].text.size()) * kListCharAdvance, 400) << "fits the window";
  f.emergcolour = true;
  EXPECT_EQ(StackRow(line, f, kListColour, kColours).pieces[0].colour,
            kColours.displaycolors[kColorDistress]);
}

}  // namespace

namespace {

// A console line: sort key, label, active mark, index, altitude, selected
// altitude, columns, a blank and the speed.
std::string ConsoleLine(const std::string& speed) {
  return "DLH4AB  DLH4AB      *  12F350 300" + std::string("+20 D-AIBC  A320  1000") +
         std::string(19, ' ') + " " + speed + "#HAM-LHR";
}

Tflight Positioned() {
  Tflight f = Aircraft();
  // Set explicitly because nopos decides whether the frame from 83 to 145 is solid or dotted.
  f.nopos = false;
  return f;
}

// Unlike a row without position, a console row has a frame even when nothing is special. The
// selected altitude "300" comes from the line, as the flight itself has no selalt set here.
TEST(ConsoleRowTest, PiecesPlacesAndFrames) {
  const Tflight f = Positioned();
  const DrawnRow row = ConsoleRow(ConsoleLine("420"), f, kListColour, kColours);
  ASSERT_EQ(row.pieces.size(), 4u);
  EXPECT_EQ(row.pieces[0].text, "DLH4AB      F350 ");
  EXPECT_EQ(row.pieces[1].text, "300");
  EXPECT_EQ(row.pieces[2].text.substr(0, 22), "+20 D-AIBC  A320  1000");
  EXPECT_EQ(row.pieces[3].text, "420#HAM-LHR");
  ExpectFourPiecesSideBySide(row, {2, 120, 142, 434});
  EXPECT_EQ(row.frames, (std::vector<DrawnFrame>{{RowFrame::solid, 83, 145, kListColour}}));
}

// Ident adds a second frame from 0 to 56 behind the standing one, and the comparison includes that
// order. Clearing bds60valid matters just for a speed that carries the 'i': "i250" turns inactive,
// "420" does not.
TEST(ConsoleRowTest, StaleDataNoPositionAndIdent) {
  struct Case {
    const char* what;
    void (*set)(Tflight&);
    const char* speed;
    bool selectedInactive, speedInactive;
    std::vector<DrawnFrame> frames;
  } cases[] = {
      {"selected altitude not valid", [](Tflight& f) { f.bds40valid = false; }, "420", true, false,
       {{RowFrame::solid, 83, 145, kListColour}}},
      {"marked speed not valid", [](Tflight& f) { f.bds60valid = false; }, "i250", false, true,
       {{RowFrame::solid, 83, 145, kListColour}}},
      {"ground speed, enhanced data not valid", [](Tflight& f) { f.bds60valid = false; }, "420", false, false,
       {{RowFrame::solid, 83, 145, kListColour}}},
      {"no position, identing", [](Tflight& f) { f.nopos = true; f.idstate = 1; }, "420", false, false,
       {{RowFrame::dotted, 83, 145, kListColour}, {RowFrame::solid, 0, 56, kListColour}}},
      {"ident fading", [](Tflight& f) { f.idstate = 2; }, "420", false, false,
       {{RowFrame::solid, 83, 145, kListColour}, {RowFrame::dotted, 0, 56, kListColour}}},
  };
  for (const Case& c : cases) {
    Tflight f = Positioned();
    c.set(f);
    const DrawnRow row = ConsoleRow(ConsoleLine(c.speed), f, kListColour, kColours);
    ASSERT_EQ(row.pieces.size(), 4u) << c.what;
    EXPECT_EQ(row.pieces[1].colour, c.selectedInactive ? Inactive() : kListColour) << c.what;
    EXPECT_EQ(row.pieces[3].colour, c.speedInactive ? Inactive() : kListColour) << c.what;
    EXPECT_EQ(row.frames, c.frames) << c.what;
  }
}

}  // namespace
