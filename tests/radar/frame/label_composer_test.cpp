// The label composer: every field kind with each of its format variants,
// the altitude and selected-altitude rules, lines, close-up and the wind
// line, and the layout file.
#include "radar/frame/label_composer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"
#include "radar/frame/label_layout_file.h"
#include "fixtures/temp_folder.h"

namespace torvask::radar_frame {
namespace {

// An aircraft with every field the composer reads, all blocks fresh.
Tflight Full() {
  // The texts hold no units or prefixes: vrate counts hundreds of feet per minute and mach
  // thousandths, and the composer adds the rest. The three valid flags must be set, or several
  // fields would start with a dollar sign.
  Tflight f;
  f.hex = "3C4316";
  f.label = "DLH404";
  f.idairline = "Lufthansa 404";
  f.idiata = "LH404";
  f.idtelephony = "Lufthansa 404";
  f.squawk = "7654";
  f.altlabel = "F334";
  f.vrate = "+15";
  f.track = "156";
  f.heading = "150";
  f.gspeed = "455";
  f.tas = "435";
  f.mach = "843";
  f.ias = "256";
  f.roll = "15>";
  f.turnrate = "8>";
  f.baro = "1013";
  f.gpsdiff = "-1100";
  f.vmode = 'V';
  f.actype = "B744";
  f.registration = "D-ABVA";
  f.route = "FRAJFK";
  f.lattext = "52.435";
  f.lontext = "-6.456";
  f.rawalt = "33425";
  f.stationid = "IDID";
  f.bds40valid = f.bds50valid = f.bds60valid = true;
  return f;
}

// variant names the layout entry that is set to value before formatting. Kinds without variants of
// their own name kVariantFlightId with 0 as a filler.
struct FieldCase {
  int kind;
  LabelVariant variant;
  int value;
  const char* text;
};

std::string Field(int kind, const Tflight& f, const LabelLayout& layout, bool userColored = true,
                  bool markLabel = false, PolarTexts polar = {"121", "65.5"}) {
  return FormatLabelField({layout, markLabel}, kind, f, polar, userColored);
}

// A variant changes the decoration and sometimes the stored text too: +15 becomes +1500ft/min,
// mach 843 loses its last digit in the short forms, and D-ABVA loses its hyphen or is cut to its
// last two letters. Kinds 26 and -1 format to nothing instead of failing.
TEST(LabelField, EachKindWithEachVariant) {
  const FieldCase cases[] = {
      {kFieldFlightId, kVariantFlightId, 0, "DLH404"},
      {kFieldFlightId, kVariantFlightId, 1, "Lufthansa 404"},
      {kFieldFlightId, kVariantFlightId, 2, "LH404"},
      {kFieldModeS, kVariantFlightId, 0, "3C4316"},
      {kFieldSquawk, kVariantSquawk, 0, "7654"},
      {kFieldSquawk, kVariantSquawk, 1, "SQ7654"},
      {kFieldVerticalRate, kVariantVrate, 0, "+15"},
      {kFieldVerticalRate, kVariantVrate, 1, "V+15"},
      {kFieldVerticalRate, kVariantVrate, 2, "V+1500ft/min"},
      {kFieldTrueTrack, kVariantTtrack, 0, "156\xB0"},
      {kFieldTrueTrack, kVariantTtrack, 1, "TT156\xB0"},
      {kFieldTrueTrack, kVariantTtrack, 2, "TT156"},
      {kFieldHeading, kVariantHeading, 0, "H150"},
      {kFieldHeading, kVariantHeading, 1, "H150\xB0"},
      {kFieldHeading, kVariantHeading, 2, "MH150"},
      {kFieldHeading, kVariantHeading, 3, "MH150\xB0"},
      {kFieldGroundSpeed, kVariantGndSpeed, 0, "455"},
      {kFieldGroundSpeed, kVariantGndSpeed, 1, "455kt"},
      {kFieldGroundSpeed, kVariantGndSpeed, 2, "GS455"},
      {kFieldGroundSpeed, kVariantGndSpeed, 3, "GS455kt"},
      {kFieldTas, kVariantTas, 0, "t435"},
      {kFieldTas, kVariantTas, 1, "t435kt"},
      {kFieldTas, kVariantTas, 2, "TAS435"},
      {kFieldTas, kVariantTas, 3, "TAS435kt"},
      {kFieldMach, kVariantMach, 0, "M843"},
      {kFieldMach, kVariantMach, 1, "M84"},
      {kFieldMach, kVariantMach, 2, ".843"},
      {kFieldMach, kVariantMach, 3, ".84"},
      {kFieldMach, kVariantMach, 4, "M.843"},
      {kFieldMach, kVariantMach, 5, "M.84"},
      {kFieldIas, kVariantIas, 0, "i256"},
      {kFieldIas, kVariantIas, 1, "i256kt"},
      {kFieldIas, kVariantIas, 2, "IAS256"},
      {kFieldIas, kVariantIas, 3, "IAS256kt"},
      {kFieldRoll, kVariantFlightId, 0, "b15>"},
      {kFieldTurnRate, kVariantFlightId, 0, "r8>"},
      {kFieldAltimeter, kVariantQnh, 0, "Q1013"},
      {kFieldAltimeter, kVariantQnh, 1, "Q1013hPa"},
      {kFieldAltimeter, kVariantQnh, 2, "QNH1013"},
      {kFieldAltimeter, kVariantQnh, 3, "QNH1013hPa"},
      {kFieldGpsDiff, kVariantFlightId, 0, "(-1100)"},
      {kFieldVerticalMode, kVariantFlightId, 0, "[V]"},
      {kFieldTypeAll, kVariantFlightId, 0, "B744"},
      {kFieldTypeUserColoured, kVariantFlightId, 0, "B744"},
      {kFieldRegAll, kVariantReg, 0, "DABVA"},
      {kFieldRegAll, kVariantReg, 1, "D-ABVA"},
      {kFieldRegAll, kVariantReg, 2, "VA"},
      {kFieldRegUserColoured, kVariantReg, 2, "VA"},
      {kFieldRoute, kVariantFlightId, 0, "FRAJFK"},
      {kFieldLatLon, kVariantFlightId, 0, "52.435 -6.456"},
      {kFieldPolar, kVariantFlightId, 0, "121\xB0/65.5"},
      {kFieldRawAltitude, kVariantFlightId, 0, "*33425"},
      {kFieldStationId, kVariantFlightId, 0, "#IDID"},
      {kFieldBlank, kVariantFlightId, 0, ""},
      {26, kVariantFlightId, 0, ""},
      {-1, kVariantFlightId, 0, ""},
  };
  const Tflight f = Full();
  for (const FieldCase& c : cases) {
    LabelLayout layout;
    layout.variants[std::size_t(c.variant)] = c.value;
    EXPECT_EQ(Field(c.kind, f, layout), c.text)
        << "kind " << c.kind << " variant " << VariantKey(c.variant) << "=" << c.value;
  }
}

// The dollar goes before the whole formatted field, so [V] turns into $[V]. The three flags are
// cleared together, so this does not tell which flag governs which field.
TEST(LabelField, StaleBlocksGetADollarInFront) {
  Tflight f = Full();
  f.bds40valid = f.bds50valid = f.bds60valid = false;
  const LabelLayout layout;
  const std::pair<int, const char*> cases[] = {
      {kFieldHeading, "$H150"}, {kFieldMach, "$M843"},  {kFieldIas, "$i256"},
      {kFieldRoll, "$b15>"},    {kFieldTurnRate, "$r8>"}, {kFieldAltimeter, "$Q1013"},
      {kFieldVerticalMode, "$[V]"}, {kFieldTas, "t435"},  // TAS has no source block
  };
  for (const auto& [kind, text] : cases) EXPECT_EQ(Field(kind, f, layout), text) << kind;
}

// An empty value has to empty the whole field, prefix, unit and mark included, because
// ComposeLabelLine leaves out empty fields when it joins. A bare kt or Q would otherwise stay on
// the label.
TEST(LabelField, EmptyValuesGiveEmptyFields) {
  Tflight f;  // nothing received
  f.vmode = ' ';
  LabelLayout layout;
  layout.variants.fill(1);  // variants that add units or prefixes
  for (int kind = 0; kind < kFieldKinds; ++kind) {
    if (kind == kFieldLatLon) continue;  // always the two texts and a blank
    EXPECT_EQ(Field(kind, f, layout, true, true, {"???", "????.?"}), "") << "kind " << kind;
  }
  // No "kt", "GS" or "GSkt" for an aircraft without ground speed.
  for (int v = 0; v < 4; ++v) {
    layout.variants[kVariantGndSpeed] = v;
    EXPECT_EQ(Field(kFieldGroundSpeed, f, layout), "") << v;
  }
}

// The degree mark needs a route as well as markLabel: once the route is cleared, the same request
// adds none. The marks that come with ppdata and nicclass remain.
TEST(LabelField, FlightIdMarks) {
  Tflight f = Full();
  const LabelLayout layout;
  // The literal is split because a hex escape runs on through every hex digit that follows, and
  // the D of DLH404 is one.
  EXPECT_EQ(Field(kFieldFlightId, f, layout, true, true), "\xB0" "DLH404");
  f.ppdata = true;
  f.nicclass = "XXX";
  EXPECT_EQ(Field(kFieldFlightId, f, layout), ":#DLH404");
  f.route.clear();
  EXPECT_EQ(Field(kFieldFlightId, f, layout, true, true), ":#DLH404");
}

// The two user-coloured kinds give nothing for an aircraft that is not coloured. A station id of
// 0000 counts as none, polar texts that still hold question marks are left out, and an empty
// squawk must not leave a lone SQ.
TEST(LabelField, UserColouredFieldsAndShortValues) {
  Tflight f = Full();
  const LabelLayout layout;
  EXPECT_EQ(Field(kFieldTypeUserColoured, f, layout, false), "");
  EXPECT_EQ(Field(kFieldRegUserColoured, f, layout, false), "");
  f.stationid = "0000";
  EXPECT_EQ(Field(kFieldStationId, f, layout), "");
  // Bearing and range caches not yet filled.
  EXPECT_EQ(Field(kFieldPolar, f, layout, true, false, {"???", "????.?"}), "");
  EXPECT_EQ(Field(kFieldPolar, f, layout, true, false, {"?", "?"}), "");
  f.squawk.clear();
  LabelLayout sq;
  sq.variants[kVariantSquawk] = 1;
  EXPECT_EQ(Field(kFieldSquawk, f, sq), "");
}

struct AltitudeCase {
  const char* altlabel;
  const char* selalt;
  const char* vrate;
  bool fresh;
  int variant;
  const char* text;
};

// The selected altitude follows the label as = when it equals the digits after the letter,
// otherwise as > and the value, with $ before the > when stale. A leading % marks an aircraft
// moving away from its selection: at 040 with 050 selected, a rate of -10 descends although the
// target is higher. Stale data, an empty rate or a G--- label gives no %. Variants spell the label
// out: F170 becomes FL170, A040 becomes ALT040, A040ft or ALT040ft, and G--- becomes GND in
// variants 2 and 3.
TEST(LabelField, AltitudeAndSelectedAltitude) {
  const AltitudeCase cases[] = {
      {"F334", "334", "", true, 0, "F334="},
      {"F334", "340", "", false, 0, "F334$>340"},
      {"F334", "340", "", true, 0, "F334>340"},
      {"F334", "", "", true, 0, "F334"},
      {"A040", "050", "-10", true, 0, "%A040>050"},
      {"A040", "050", "-10", true, 2, "%A040>050"},  // begins with "%": no "ft"
      {"A040", "030", "+10", true, 0, "%A040>030"},
      {"A040", "050", "+10", true, 0, "A040>050"},
      {"A040", "050", "-10", false, 0, "A040$>050"},  // stale: no conflict mark
      {"A040", "", "", true, 2, "A040ft"},
      {"A040", "050", "", true, 2, "A040ft>050"},
      {"A040", "040", "", true, 2, "A040ft="},
      {"A040", "050", "", false, 2, "A040ft$>050"},
      {"A040", "", "", true, 3, "ALT040ft"},
      {"F170", "", "", true, 1, "FL170"},
      {"A040", "", "", true, 1, "ALT040"},
      {"G---", "", "", true, 2, "GND"},
      {"G---", "", "", true, 1, "G---"},
      {"G---", "", "", true, 3, "GND"},
      {"G---", "100", "-10", true, 0, "G--->100"},  // "-" in the label: no conflict mark
      {"", "", "", true, 3, ""},
  };
  for (const AltitudeCase& c : cases) {
    Tflight f;
    f.altlabel = c.altlabel;
    f.selalt = c.selalt;
    f.vrate = c.vrate;
    f.bds40valid = c.fresh;
    LabelLayout layout;
    layout.variants[kVariantAltitude] = c.variant;
    EXPECT_EQ(Field(kFieldAltitude, f, layout), c.text)
        << c.altlabel << " sel " << c.selalt << " rate " << c.vrate << " fresh " << c.fresh
        << " variant " << c.variant;
  }
}

// A vessel reuses the aircraft fields with formats of its own: no dollar for stale data, no marks
// on the id, a heading that ignores variant 3 and a turn rate without the r. The vertical-mode
// character carries the AIS navigation status, where 5 is moored.
TEST(LabelField, VesselsWriteTheirOwnFields) {
  Tflight f = Full();
  f.isais = true;
  f.bds40valid = f.bds50valid = f.bds60valid = false;
  f.vmode = '5';
  f.nicclass = "XXX";
  LabelLayout layout;
  layout.variants[kVariantHeading] = 3;
  EXPECT_EQ(Field(kFieldFlightId, f, layout, true, true), "DLH404");
  EXPECT_EQ(Field(kFieldHeading, f, layout), "H150");
  EXPECT_EQ(Field(kFieldTurnRate, f, layout), "8>");
  EXPECT_EQ(Field(kFieldVerticalMode, f, layout), "[MOOR]");
  EXPECT_EQ(AisShipTypeText(29), "WIG");
  EXPECT_EQ(AisShipTypeText(84), "TANKER HAZ");
  EXPECT_EQ(AisShipTypeText(56), "");
  // The overload for a Tflight takes the ship type from the category text.
  f.category = "52";
  EXPECT_EQ(AisShipTypeText(f), "TUGBOAT");
}

// A layout whose page 0 has the given kinds line by line.
LabelLayout PageZero(const std::array<std::array<int, 4>, 4>& lines) {
  LabelLayout layout;
  for (std::size_t l = 0; l < 4; ++l) layout.kinds[0][l] = lines[l];
  return layout;
}

constexpr int B = kFieldBlank;

// Blanks are put between fields that have text, so the cleared squawk and the blank slot leave no
// gap. Blanks around a field are trimmed before joining, while inner ones stay. A page number
// outside the layout gives an empty line.
TEST(LabelLine, FieldsJoinedBySingleBlanks) {
  Tflight f = Full();
  f.squawk.clear();
  const LabelLayout layout =
      PageZero({{{kFieldFlightId, kFieldSquawk, B, kFieldTypeAll},
                 {B, B, B, B},
                 {B, B, B, B},
                 {B, B, B, B}}});
  const LabelSettings s{layout, false};
  EXPECT_EQ(ComposeLabelLine(s, 0, 0, f, {}, false), "DLH404 B744");
  EXPECT_EQ(ComposeLabelLine(s, 0, 1, f, {}, false), "");
  EXPECT_EQ(ComposeLabelLine(s, 7, 0, f, {}, false), "");   // no such page
  EXPECT_EQ(ComposeLabelLine(s, -1, 0, f, {}, false), "");
  // A field with blanks of its own keeps the inner ones.
  f.label = "  DLH 4  ";
  EXPECT_EQ(ComposeLabelLine(s, 0, 0, f, {}, false), "DLH 4 B744");
}

TEST(Label, EmptyLinesCloseUpAndBlankPairsHalve) {
  Tflight f = Full();
  const LabelLayout layout = PageZero({{{B, B, B, B},
                                        {kFieldSquawk, B, B, B},
                                        {B, B, B, B},
                                        {kFieldTypeAll, B, B, B}}});
  ComposedLabel out;
  ComposeLabel({layout, false}, 0, f, {}, false, {}, out);
  EXPECT_EQ(out.lines, (std::array<std::string, 4>{"7654", "B744", "", ""}));
  f.actype = "B7    44";  // four blanks become two
  ComposeLabel({layout, false}, 0, f, {}, false, {}, out);
  EXPECT_EQ(out.lines[1], "B7  44");
  ComposeLabel({layout, false}, 0, f, {}, false, {true, false}, out);
  EXPECT_EQ(out.lines, (std::array<std::string, 4>{}));
}

// The wind takes the first line left free after closing up, here the third, with a dollar when it
// is not fresh. The default layout fills all four lines for this aircraft, so the wind goes to
// fifth; the check on the last line proves that there was no room.
TEST(Label, WindGoesIntoTheFirstFreeLineElseTheFifth) {
  Tflight f = Full();
  f.windtext = "270/35";
  f.windfresh = true;
  ComposedLabel out;
  const LabelLayout two =
      PageZero({{{kFieldFlightId, B, B, B}, {kFieldSquawk, B, B, B}, {B, B, B, B}, {B, B, B, B}}});
  ComposeLabel({two, false}, 0, f, {}, false, {false, true}, out);
  EXPECT_EQ(out.lines, (std::array<std::string, 4>{"DLH404", "7654", "270/35", ""}));
  f.windfresh = false;
  ComposeLabel({two, false}, 0, f, {}, false, {false, true}, out);
  EXPECT_EQ(out.lines[2], "$270/35");
  ComposeLabel({LabelLayout{}, false}, 0, f, {}, false, {false, true}, out);
  EXPECT_FALSE(out.lines[3].empty());
  EXPECT_EQ(out.fifth, "$270/35");
  // Without a computed wind nothing is added.
  f.windtext.clear();
  // out still holds the wind of the call before, so this also shows that fifth is reset.
  ComposeLabel({two, false}, 0, f, {}, false, {false, true}, out);
  EXPECT_EQ(out.lines[2], "");
  EXPECT_EQ(out.fifth, "");
}

// GoogleTest builds a new fixture for each test, so each gets a folder from its own MakeTempFolder
// call. A failed assertion in SetUp keeps the test body from running with an empty path.
class LabelLayoutFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.empty()); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_ = MakeTempFolder("label-layout");
};

// Keys are page-line-field, with pages 0 to 6 and lines and fields 0 to 3. A bad value falls back
// by itself without spoiling its neighbours: tab 7 becomes 0, kinds 40 and -3 become blank and reg
// 3 becomes 0, while kind 24 and mach 5 are kept. Absent keys get defaults, such as 15 for 6-3-3.
TEST_F(LabelLayoutFileTest, DefaultsBadValuesAndARoundTrip) {
  const std::filesystem::path file = folder_ / kLabelLayoutFileName;
  {
    // The inner scope closes the stream and so flushes the text before the file is read.
    std::ofstream out(file);
    out << "[labelidx]\nactivetab=7\n3-2-1=40\n0-0-0=-3\n1-1-1=24\n"
           "[demo]\nmach=5\nreg=3\n[own]\nkeep=me\n";
  }
  LabelLayoutFile v = ReadLabelLayoutFile(file);
  EXPECT_EQ(v.activeTab, 0);
  EXPECT_EQ(v.top, 120);
  EXPECT_EQ(v.left, 200);
  EXPECT_EQ(v.layout.kind(3, 2, 1), kFieldBlank);
  EXPECT_EQ(v.layout.kind(0, 0, 0), kFieldBlank);
  EXPECT_EQ(v.layout.kind(1, 1, 1), 24);
  EXPECT_EQ(v.layout.kind(6, 3, 3), 15);
  EXPECT_EQ(v.layout.variant(kVariantMach), 5);
  EXPECT_EQ(v.layout.variant(kVariantReg), 0);

  v.activeTab = 2;
  v.top = 33;
  v.layout.kinds[5][1][2] = 20;
  // Writing updates an existing file: the foreign section own survives, and the old labelidx keys
  // are overwritten instead of doubled, which keeps the count at 1 + 7 * 4 * 4 = 113.
  ASSERT_TRUE(WriteLabelLayoutFile(file, v));
  const IniFile ini(file);
  EXPECT_EQ(ini.readString("own", "keep"), "me");
  EXPECT_EQ(ini.keys("labelidx").size(), 113u);  // activetab and 112 kinds
  const LabelLayoutFile back = ReadLabelLayoutFile(file);
  EXPECT_EQ(back.activeTab, 2);
  EXPECT_EQ(back.top, 33);
  EXPECT_EQ(back.layout.kinds, v.layout.kinds);
  EXPECT_EQ(back.layout.variants, v.layout.variants);
  // A new file lists the pages from the last down.
  ASSERT_TRUE(WriteLabelLayoutFile(folder_ / "new.ini", v));
  EXPECT_EQ(IniFile(folder_ / "new.ini").keys("labelidx")[1], "6-0-0");
}

// The writer does not create the folder and reports the failure through its return value, so a
// caller has to check it.
TEST_F(LabelLayoutFileTest, ASaveIntoAMissingFolderFails) {
  EXPECT_FALSE(WriteLabelLayoutFile(folder_ / "missing" / kLabelLayoutFileName, {}));
}

}  // namespace
}  // namespace torvask::radar_frame
