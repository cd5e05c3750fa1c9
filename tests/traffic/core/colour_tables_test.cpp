// Colour triples and values, the colour keys of the settings file and the
// basestation.ini fallback.
#include "traffic/core/colour_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ini_file.h"
#include "support/colour_contrast.h"

using namespace torvask;

namespace {

// Turns byte values into the 0 to 1 fractions a ColorTriple holds, so 43 becomes about 0.169.
ColorTriple Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

TEST(ColourValues, ConversionsOfTable) {
  // A packed value has red in the low byte, green times 256 and blue times 65536, so (3, 0, 43) is
  // 0x2B0003. In the last row 1.5 * 255 = 382.5 rounds to the even 382, which is green 1 and red
  // 126.
  const struct {
    ColorTriple triple;
    std::int32_t value;
  } rows[] = {
      {{1, 0, 0}, 255},                 // pure red
      {{0, 1, 0}, 0xFF00},              // pure green
      {{0, 0, 1}, 0xFF0000},            // pure blue
      {{0.5f, 0, 0}, 128},              // 127.5 rounds to the even 128
      {{0.498f, 0, 0}, 127},
      {{0, 0.5f, 0.5f}, 128 * 256 + 128 * 65536},
      {Bytes(3, 0, 43), 0x2B0003},
      {{1.5f, 0, 0}, 382},              // not clamped: spills into green
  };
  for (const auto& r : rows) {
    EXPECT_EQ(ColorOfRGB(r.triple), r.value)
        << r.triple.red << "," << r.triple.green << "," << r.triple.blue;
  }
  EXPECT_EQ(RGBOfColor(255), (ColorTriple{1, 0, 0}));
  EXPECT_EQ(RGBOfColor(0x7F000000 | 0x0000FF), (ColorTriple{1, 0, 0})) << "top byte ignored";
}

TEST(ColourValues, EveryByteSurvivesARoundTrip) {
  for (int v = 0; v < 256; ++v) {
    // Each channel runs through all 256 values, blue because 7 is odd. At v = 100 the channels are
    // 100, 155 and 188, so swapped channels would mostly show as well.
    const std::int32_t value = v | ((255 - v) << 8) | ((v * 7 % 256) << 16);
    EXPECT_EQ(ColorOfRGB(RGBOfColor(value)), value) << v;
  }
}

TEST(ColourKeys, NoKeysInEitherFileGiveTheDefaults) {
  const IniFile empty;
  // The table starts as a bare ColourTables, not as DefaultColourTables(), so the test itself
  // hands the loaders no defaults to leave in place.
  ColourTables t;
  LoadNamedColours(empty, t);
  LoadUserColours(empty, t);
  LoadDrawingColours(empty, empty, t);
  const ColourTables d = DefaultColourTables();
  EXPECT_EQ(t.displaycolors, d.displaycolors);
  // Map categories count from 1. Entry 0 is therefore not compared, and SaveColours writes no key
  // for it.
  for (int c = 1; c <= kMapCategoryCount; ++c) {
    EXPECT_EQ(t.outlinecolors[c], d.outlinecolors[c]) << c;
    EXPECT_EQ(t.waypointcolors[c], d.waypointcolors[c]) << c;
  }
  EXPECT_EQ(t.blitzcolors, d.blitzcolors);
  EXPECT_EQ(d.displaycolors[kColorRadarBackground], Bytes(3, 0, 43));
  EXPECT_EQ(d.displaycolors[kColorSelected], Bytes(0, 255, 255));
  EXPECT_EQ(d.displaycolors[kColorAisFirst + 4], Bytes(166, 202, 240));
  EXPECT_EQ(d.displaycolors[kColorUserFirst + 19], Bytes(255, 255, 255));
  EXPECT_EQ(d.outlinecolors[3], Bytes(24, 50, 82));
  EXPECT_EQ(d.waypointcolors[30], Bytes(102, 153, 102));
  EXPECT_EQ(d.blitzcolors[11], 0x566145);
}

// Goes through the packed value, so contrast is measured on the rounded bytes and not on the exact
// fractions.
Rgb8 Rgb8Of(const ColorTriple& c) {
  const std::int32_t v = ColorOfRGB(c);
  return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
}

// The flight lists draw their lines on the no-position background in the
// list colours (trend and user colours among them), `onground`, `distress`
// and `inactive`; the squawk memos write in the no-position font colour.
TEST(ColourKeys, EveryDefaultLineColourReadsOnTheNoPositionBackground) {
  const auto& dc = DefaultColourTables().displaycolors;
  const Rgb8 background = Rgb8Of(dc[kColorNoPosListBackground]);
  std::vector<std::pair<std::string, int>> lineColours = {
      {"active", kColorActive},          {"inactive", kColorInactive},
      {"highlighted", kColorHighlighted}, {"selected", kColorSelected},
      {"distress", kColorDistress},      {"onground", kColorOnGround},
      {"vehicle", kColorVehicle},        {"ais underway", kColorAisFirst},
      {"No-pos-list font", kColorNoPosListFont},
      {"Climbing flights", kColorUserFirst + 2}, {"Descending flights", kColorUserFirst + 3}};
  // User1 is entry kColorUserFirst + 7 and User13 is + 19. The entries for climbing and descending
  // flights, + 2 and + 3, lie before this run and are listed by name above.
  for (int user = 1; user <= 13; ++user)
    lineColours.emplace_back("User" + std::to_string(user), kColorUserFirst + 6 + user);
  for (const auto& [name, entry] : lineColours)
    EXPECT_GE(ContrastRatio(Rgb8Of(dc[entry]), background), kReadableContrast) << name;
}

TEST(ColourKeys, AStoredNoPositionBackgroundIsKeptAsItIs) {
  // A stored 0 is black and not a missing key, so it must not be replaced by the default. The font
  // stays white in each case, even on a stored white background.
  const struct {
    const char* file;
    ColorTriple background;
  } cases[] = {
      {"", Bytes(3, 0, 43)},                                    // missing: the radar's
      {"[usercolors]\ncolor1=16777215\n", Bytes(255, 255, 255)},  // white, once saved
      {"[usercolors]\ncolor1=0\n", Bytes(0, 0, 0)},
  };
  for (const auto& c : cases) {
    ColourTables t = DefaultColourTables();
    LoadUserColours(IniFile::FromText(c.file), t);
    EXPECT_EQ(t.displaycolors[kColorNoPosListBackground], c.background) << c.file;
    EXPECT_EQ(t.displaycolors[kColorNoPosListFont], Bytes(255, 255, 255)) << c.file;
  }
}

TEST(ColourKeys, DrawingColoursFallBackToBasestationOnlyForMinusOne) {
  // A packed colour is never negative, which leaves -1 free to mean "not set". Outline 3 then
  // takes 65280, pure green, from basestation.ini, while waypoint 1 has its own 255 and stays red
  // although the other file says blue.
  IniFile settings = IniFile::FromText(
      "[drawingsettings]\noutlinecolours-3=-1\noutlinecolours-4=-1\nwaypointcolours-1=255\n"
      "radarbackgroundcolour=-1\n");
  const IniFile basestation = IniFile::FromText(
      "[drawingsettings]\noutlinecolours-3=65280\nwaypointcolours-1=16711680\n"
      "outlinecolours-5=16711680\n");
  ColourTables t = DefaultColourTables();
  LoadDrawingColours(settings, basestation, t);
  EXPECT_EQ(t.outlinecolors[3], (ColorTriple{0, 1, 0})) << "-1 takes basestation.ini";
  EXPECT_EQ(t.outlinecolors[4], Bytes(128, 128, 128)) << "missing there too: the default";
  EXPECT_EQ(t.waypointcolors[1], (ColorTriple{1, 0, 0})) << "own value wins";
  EXPECT_EQ(t.outlinecolors[5], (ColorTriple{0, 0, 1})) << "missing key falls back as well";
  EXPECT_EQ(t.displaycolors[kColorRadarBackground], Bytes(3, 0, 43));

  const IniFile empty;
  // With -1 in the first file and nothing in the second, the last argument decides: 0x523218 has
  // the bytes 0x18, 0x32 and 0x52, which are 24, 50 and 82.
  EXPECT_EQ(ReadColorKeyWithFallback(settings, empty, "drawingsettings", "outlinecolours-3", 0x523218),
            Bytes(24, 50, 82));
}

TEST(ColourKeys, SaveWritesEveryKeyAndLoadsBack) {
  ColourTables t = DefaultColourTables();
  // The changed entries include the last user colour and the last map category, so a save or load
  // loop that ends one step early is noticed.
  t.displaycolors[kColorActive] = Bytes(1, 2, 3);
  t.displaycolors[kColorRadarBackground] = Bytes(9, 8, 7);
  t.displaycolors[kColorUserFirst + 19] = Bytes(10, 20, 30);
  t.outlinecolors[30] = Bytes(40, 50, 60);
  t.waypointcolors[7] = Bytes(70, 80, 90);
  t.blitzcolors[3] = 0x123456;
  IniFile file;
  SaveColours(file, t);
  // Colours are stored as one decimal number, here 1 + 512 + 196608 = 197121.
  EXPECT_EQ(file.readString("colors", "active"), std::to_string(1 + 2 * 256 + 3 * 65536));
  EXPECT_TRUE(file.hasKey("colors", "ais beacon"));
  EXPECT_TRUE(file.hasKey("usercolors", "color20"));
  EXPECT_TRUE(file.hasKey("drawingsettings", "waypointcolours-30"));
  EXPECT_FALSE(file.hasKey("drawingsettings", "outlinecolours-0"));

  ColourTables back;
  // This fallback file holds red for category 30. Had the loader used it, back would hold red
  // instead of the saved 40, 50, 60.
  const IniFile poisoned = IniFile::FromText("[drawingsettings]\noutlinecolours-30=255\n");
  LoadNamedColours(file, back);
  LoadUserColours(file, back);
  LoadDrawingColours(file, poisoned, back);
  EXPECT_EQ(back.displaycolors, t.displaycolors);
  EXPECT_EQ(back.outlinecolors[30], t.outlinecolors[30]) << "saved keys never fall back";
  EXPECT_EQ(back.waypointcolors[7], t.waypointcolors[7]);
  EXPECT_EQ(back.blitzcolors, t.blitzcolors);
}

TEST(ColourKeys, CategoryNamesComeFromTheSettingsFile) {
  // The number in front of a name comes from the key, so waypointtypes-7 gives "(7) VRP Fix". A
  // text of *** counts as no name.
  const IniFile file = IniFile::FromText(
      "[drawingsettings]\nwaypointtypes-7=VRP Fix\noutlinestypes-30=Airways\noutlinestypes-2=***\n");
  const CategoryNames names = ReadCategoryNames(file);
  EXPECT_EQ(names.waypoints[7], "(7) VRP Fix");
  EXPECT_EQ(names.outlines[30], "(30) Airways");
  EXPECT_FALSE(names.outlines[2].has_value());
  EXPECT_FALSE(names.waypoints[1].has_value());
  EXPECT_FALSE(ReadCategoryNames(IniFile()).waypoints[7].has_value()) << "a later load keeps the text";
}

}  // namespace
