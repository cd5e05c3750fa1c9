#pragma once
// The configurable colours of the display: the drawing colours, the map
// category colours and the lightning colours. The renderer takes colour
// triples (three reals 0..1, ready for OpenGL); the settings file and the
// colour dialogs take colour values (red + 256 * green + 65536 * blue).
//
// The settings load and save call the Load*/Save functions below at their
// steps; a settings file that once was saved holds every colour key, and
// basestation.ini only answers for a drawing colour stored as -1.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class IniFile;

namespace torvask {

struct ColorTriple {
  float red = 0, green = 0, blue = 0;
  friend bool operator==(const ColorTriple&, const ColorTriple&) = default;
};

// Each product is rounded to the nearest integer, halves to even; the
// components are not clamped.
std::int32_t ColorOfRGB(const ColorTriple& c);
// The top byte is ignored.
ColorTriple RGBOfColor(std::int32_t value);

// The file's integer under section and key, the default when missing.
ColorTriple ReadColorKey(const IniFile& file, const std::string& section, const std::string& key,
                         std::int32_t def);
// The file's integer; when it is missing or -1, the fallback file's, with the default.
ColorTriple ReadColorKeyWithFallback(const IniFile& file, const IniFile& fallback,
                                     const std::string& section, const std::string& key,
                                     std::int32_t def);

// Entries of displaycolors with a meaning of their own.
enum DisplayColor : int {
  kColorRadarBackground = 0,
  kColorRadarRings = 1,
  kColorGlobalGrid = 2,
  kColorRangeRings = 3,
  kColorIdent = 4,
  kColorActive = 5,
  kColorInactive = 6,
  kColorHighlighted = 7,
  kColorSelected = 8,
  kColorDistress = 9,
  kColorStca = 10,
  kColorFiltered = 11,
  kColorPeerActive = 12,
  kColorPeerInactive = 13,
  kColorFlightStrip = 14,
  kColorFlightList = 15,
  kColorRadarList = 16,
  kColorMetar = 17,
  kColorOnGround = 18,
  kColorVehicle = 19,
  kColorAisFirst = 20,   // five AIS states, 20..24
  kColorUserFirst = 25,  // color1..color20, 25..44
  // The first two of them colour the no-position list and the squawk memos;
  // the background defaults to the radar background, the others to white.
  kColorNoPosListBackground = 25,
  kColorNoPosListFont = 26,
};

constexpr int kDisplayColorCount = 45;
constexpr int kMapCategoryCount = 30;
constexpr int kBlitzColorCount = 12;

struct ColourTables {
  std::array<ColorTriple, kDisplayColorCount> displaycolors;
  // Indexed by category 1..30; index 0 is not used.
  std::array<ColorTriple, kMapCategoryCount + 1> outlinecolors;
  std::array<ColorTriple, kMapCategoryCount + 1> waypointcolors;
  std::array<std::int32_t, kBlitzColorCount> blitzcolors;
};

// Every table at its default.
ColourTables DefaultColourTables();

// Section, key and default colour value of a displaycolors entry.
struct ColorKey {
  const char* section;
  const char* key;
  std::int32_t def;
};
const ColorKey& DisplayColorKey(int entry);

// Settings load, named and lightning colours of [colors] (entries 1..24 and
// blitz0..11). The stack lists then take ColorOfRGB of kColorFlightList as
// their font colour.
void LoadNamedColours(const IniFile& settings, ColourTables& tables);
// Settings load, [usercolors] color1..color20 (entries 25..44); a missing
// key takes DisplayColorKey's default.
void LoadUserColours(const IniFile& settings, ColourTables& tables);
// Settings load, the radar background and the category colours of
// [drawingsettings], each falling back to basestation.ini (pass an empty
// IniFile when that file is missing). The category lists and the stack lists
// then take ColorOfRGB of kColorRadarBackground as their background.
void LoadDrawingColours(const IniFile& settings, const IniFile& basestation, ColourTables& tables);
// Settings save: every colour key of the three sections.
void SaveColours(IniFile& settings, const ColourTables& tables);

// Category names of the settings file: item i of the category lists of both
// radar windows becomes the text at index i; no value leaves the item as it
// is. Index 0 is never set.
struct CategoryNames {
  std::array<std::optional<std::string>, kMapCategoryCount + 1> outlines;
  std::array<std::optional<std::string>, kMapCategoryCount + 1> waypoints;
};
CategoryNames ReadCategoryNames(const IniFile& settings);

}  // namespace torvask
