/*
 * Holds the names and defaults of the configurable colours and moves them between the settings
 * file and ColourTables. The file stores integers; the tables store triples, except for the
 * lightning colours, which stay integers. The three Load functions fill separate parts:
 * LoadDrawingColours the radar background and map categories, LoadNamedColours entries 1 to 24 and
 * the lightning colours, LoadUserColours the rest. SaveColours writes all of them back under the
 * same keys.
 */
#include "traffic/core/colour_tables.h"

#include <cmath>
#include <cstdint>

#include "platform/ini_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr const char* kColors = "colors";
constexpr const char* kUserColors = "usercolors";
constexpr const char* kDrawing = "drawingsettings";

// Red is the low byte, so the hex constants below read blue, green, red: 0x0000FF is pure red.
constexpr std::int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kAis = 0xF0CAA6;
constexpr std::int32_t kRadarBackground = 0x2B0003;

// Entries 0..24; the user colours 25..44 follow the same pattern and are
// made by UserKey().
const ColorKey kNamedKeys[kColorUserFirst] = {
    {kDrawing, "radarbackgroundcolour", kRadarBackground},
    {kColors, "radarrings", 0x408000},
    {kColors, "globalgrid", 0x404040},
    {kColors, "rangerings", 0x0CBE92},
    {kColors, "ident", 0x0080FF},
    {kColors, "active", 0x20FF20},
    {kColors, "inactive", 0x808080},
    {kColors, "highlighted", 0xF0CAA6},
    {kColors, "selected", 0xFFFF00},
    {kColors, "distress", 0x0000FF},
    {kColors, "stca", 0xFF00FF},
    {kColors, "filtered", 0x114A06},
    {kColors, "peeractive", 0xFF8080},
    {kColors, "peerinactive", 0xFF80FF},
    {kColors, "flightstrip", kWhite},
    {kColors, "flightlist", 0x80FF80},
    {kColors, "radarlist", 0x80FFFF},
    {kColors, "metar", 0xFFFF80},
    {kColors, "onground", kWhite},
    {kColors, "vehicle", kWhite},
    {kColors, "ais underway", kAis},
    {kColors, "ais anchored", kAis},
    {kColors, "ais moored", kAis},
    {kColors, "ais restricted", kAis},
    {kColors, "ais beacon", kAis},
};

// A ColorKey holds bare pointers, so the names must be literals; pointers into strings built on
// the fly would dangle.
const char* const kUserKeyNames[kDisplayColorCount - kColorUserFirst] = {
    "color1",  "color2",  "color3",  "color4",  "color5",  "color6",  "color7",
    "color8",  "color9",  "color10", "color11", "color12", "color13", "color14",
    "color15", "color16", "color17", "color18", "color19", "color20"};

constexpr std::int32_t kBlitzDefaults[kBlitzColorCount] = {
    0xD01CDF, 0xA00595, 0xE85E8A, 0xD93426, 0xF40B1D, 0x98070F,
    0x0000B3, 0x95247E, 0x982218, 0xF0472F, 0x9C6227, 0x566145};

// Category 1..30 at index 0..29.
constexpr std::int32_t kOutlineDefaults[kMapCategoryCount] = {
    Rgb(0, 128, 0),    Rgb(192, 192, 192), Rgb(24, 50, 82),    Rgb(128, 128, 128),
    Rgb(82, 82, 82),   Rgb(49, 53, 111),   Rgb(64, 40, 108),   Rgb(50, 50, 75),
    Rgb(76, 76, 116),  Rgb(90, 90, 139),   Rgb(81, 0, 0),      Rgb(64, 0, 0),
    Rgb(0, 204, 51),   Rgb(0, 153, 102),   Rgb(0, 64, 64),     Rgb(80, 0, 128),
    Rgb(128, 64, 0),   Rgb(28, 57, 57),    Rgb(54, 50, 90),    Rgb(153, 102, 102),
    Rgb(141, 35, 35),  Rgb(138, 107, 36),  Rgb(128, 128, 64),  Rgb(0, 64, 64),
    Rgb(102, 102, 153), Rgb(51, 51, 204),  Rgb(255, 0, 255),   Rgb(204, 51, 204),
    Rgb(153, 102, 153), Rgb(102, 153, 102)};

// Indexed like the outline defaults: category c is at c - 1.
constexpr std::int32_t kWaypointDefaults[kMapCategoryCount] = {
    Rgb(255, 255, 255), Rgb(128, 128, 128), Rgb(100, 100, 146), Rgb(36, 36, 76),
    Rgb(49, 49, 102),   Rgb(70, 54, 92),    Rgb(58, 58, 58),    Rgb(70, 0, 0),
    Rgb(52, 75, 63),    Rgb(57, 81, 63),    Rgb(57, 81, 63),    Rgb(57, 81, 63),
    Rgb(30, 68, 31),    Rgb(57, 81, 68),    Rgb(15, 69, 14),    Rgb(0, 51, 204),
    Rgb(0, 255, 255),   Rgb(51, 204, 204),  Rgb(102, 153, 153), Rgb(153, 102, 102),
    Rgb(204, 51, 51),   Rgb(255, 255, 0),   Rgb(204, 204, 51),  Rgb(153, 153, 102),
    Rgb(102, 102, 153), Rgb(51, 51, 204),   Rgb(255, 0, 255),   Rgb(204, 51, 204),
    Rgb(153, 102, 153), Rgb(102, 153, 102)};

ColorKey UserKey(int entry) {
  // The lists draw the white trend and user colours on the no-position
  // background; the radar's dark background keeps every line colour readable.
  const std::int32_t def = entry == kColorNoPosListBackground ? kRadarBackground : kWhite;
  // The entry must lie in 25..44, as entry 25 maps to "color1" at index 0.
  return {kUserColors, kUserKeyNames[entry - kColorUserFirst], def};
}

// Lightning keys count from 0, the category keys below from 1, matching the indexes of their
// tables.
std::string BlitzKey(int i) { return "blitz" + std::to_string(i); }
std::string OutlineKey(int category) { return "outlinecolours-" + std::to_string(category); }
std::string WaypointKey(int category) { return "waypointcolours-" + std::to_string(category); }

void LoadEntry(const IniFile& settings, ColourTables& tables, int entry) {
  const ColorKey& k = DisplayColorKey(entry);
  tables.displaycolors[entry] = ReadColorKey(settings, k.section, k.key, k.def);
}

std::optional<std::string> CategoryName(const IniFile& settings, const std::string& key, int i) {
  // "***" stands for a missing key, so a name stored as "***" counts as missing too.
  const std::string value = settings.readString(kDrawing, key + std::to_string(i), "***");
  if (value == "***") return std::nullopt;
  // The name "Lakes" for category 5 becomes "(5) Lakes".
  return "(" + std::to_string(i) + ") " + value;
}

}  // namespace

std::int32_t ColorOfRGB(const ColorTriple& c) {
  // std::nearbyint rounds halves to even in the default rounding mode.
  // A part beyond any integer (a colour file's "1e30") counts as 0.
  const auto part = [](float v) { return RoundToInt64(static_cast<double>(v) * 255.0).value_or(0) & 0xFFFFFFFF; };
  const std::int64_t value = part(c.blue) * 65536 + part(c.green) * 256 + part(c.red);
  // Keeps the low 32 bits. A value made by RGBOfColor comes back without its top byte, as rounding
  // removes the small float error.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

ColorTriple RGBOfColor(std::int32_t value) {
  // 0x0CBE92 splits into red 146, green 190 and blue 12, each divided by 255. Unsigned shifts keep
  // negative input well defined.
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>((v >> 16) & 0xFF) / 255.0f};
}

ColorTriple ReadColorKey(const IniFile& file, const std::string& section, const std::string& key,
                         std::int32_t def) {
  // No fallback here: a stored -1 has all low bits set and reads as white.
  return RGBOfColor(file.readInteger(section, key, def));
}

ColorTriple ReadColorKeyWithFallback(const IniFile& file, const IniFile& fallback,
                                     const std::string& section, const std::string& key,
                                     std::int32_t def) {
  // Using -1 as the default makes a missing key and a stored -1 look alike, and both lead to the
  // fallback file. White is not caught by this, because ColorOfRGB gives 16777215 for it.
  std::int32_t value = file.readInteger(section, key, -1);
  if (value == -1) value = fallback.readInteger(section, key, def);
  return RGBOfColor(value);
}

const ColorKey& DisplayColorKey(int entry) {
  // Built once, on the first call, and kept until the program ends, so the returned references
  // stay valid.
  static const std::array<ColorKey, kDisplayColorCount> keys = [] {
    std::array<ColorKey, kDisplayColorCount> all{};
    // Copied by position, so kNamedKeys must stay in the order of the DisplayColor values; "stca"
    // at index 10 is kColorStca.
    for (int i = 0; i < kColorUserFirst; ++i) all[i] = kNamedKeys[i];
    for (int i = kColorUserFirst; i < kDisplayColorCount; ++i) all[i] = UserKey(i);
    return all;
  }();
  // A bad entry throws std::out_of_range; a negative one becomes a huge index in the cast and is
  // caught as well.
  return keys.at(static_cast<std::size_t>(entry));
}

ColourTables DefaultColourTables() {
  ColourTables t;
  for (int i = 0; i < kDisplayColorCount; ++i) t.displaycolors[i] = RGBOfColor(DisplayColorKey(i).def);
  // Index 0 of both category tables keeps the black of ColorTriple's initialisers.
  for (int c = 1; c <= kMapCategoryCount; ++c) {
    t.outlinecolors[c] = RGBOfColor(kOutlineDefaults[c - 1]);
    t.waypointcolors[c] = RGBOfColor(kWaypointDefaults[c - 1]);
  }
  for (int i = 0; i < kBlitzColorCount; ++i) t.blitzcolors[i] = kBlitzDefaults[i];
  return t;
}

void LoadNamedColours(const IniFile& settings, ColourTables& tables) {
  // Starts at 1 because entry 0 belongs to the drawing section and needs the fallback file. A
  // missing key takes the built-in default, not the colour the table held before.
  for (int entry = kColorRadarRings; entry < kColorUserFirst; ++entry) LoadEntry(settings, tables, entry);
  for (int i = 0; i < kBlitzColorCount; ++i)
    tables.blitzcolors[i] = settings.readInteger(kColors, BlitzKey(i), kBlitzDefaults[i]);
}

void LoadUserColours(const IniFile& settings, ColourTables& tables) {
  // Reads through LoadEntry like the named colours, so basestation.ini is not asked.
  for (int entry = kColorUserFirst; entry < kDisplayColorCount; ++entry)
    LoadEntry(settings, tables, entry);
}

void LoadDrawingColours(const IniFile& settings, const IniFile& basestation, ColourTables& tables) {
  const ColorKey& bg = DisplayColorKey(kColorRadarBackground);
  tables.displaycolors[kColorRadarBackground] =
      ReadColorKeyWithFallback(settings, basestation, bg.section, bg.key, bg.def);
  // Categories count from 1 in the keys and tables, but their defaults from 0, hence c - 1.
  for (int c = 1; c <= kMapCategoryCount; ++c) {
    tables.outlinecolors[c] =
        ReadColorKeyWithFallback(settings, basestation, kDrawing, OutlineKey(c), kOutlineDefaults[c - 1]);
    tables.waypointcolors[c] = ReadColorKeyWithFallback(settings, basestation, kDrawing,
                                                        WaypointKey(c), kWaypointDefaults[c - 1]);
  }
}

// Writes the colours as resolved: a -1 that LoadDrawingColours replaced from basestation.ini is
// stored as the actual colour, and later loads no longer ask that file for it.
void SaveColours(IniFile& settings, const ColourTables& tables) {
  for (int entry = 0; entry < kDisplayColorCount; ++entry) {
    const ColorKey& k = DisplayColorKey(entry);
    settings.writeInteger(k.section, k.key, ColorOfRGB(tables.displaycolors[entry]));
  }
  for (int i = 0; i < kBlitzColorCount; ++i)
    settings.writeInteger(kColors, BlitzKey(i), tables.blitzcolors[i]);
  for (int c = 1; c <= kMapCategoryCount; ++c) {
    settings.writeInteger(kDrawing, OutlineKey(c), ColorOfRGB(tables.outlinecolors[c]));
    settings.writeInteger(kDrawing, WaypointKey(c), ColorOfRGB(tables.waypointcolors[c]));
  }
}

CategoryNames ReadCategoryNames(const IniFile& settings) {
  CategoryNames names;
  for (int i = 1; i <= kMapCategoryCount; ++i) {
    // The spelling "outlinestypes-" is part of the file's key and differs from "outlinecolours-";
    // changing it would lose stored names.
    names.outlines[i] = CategoryName(settings, "outlinestypes-", i);
    names.waypoints[i] = CategoryName(settings, "waypointtypes-", i);
  }
  return names;
}

}  // namespace torvask
