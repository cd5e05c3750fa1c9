#pragma once
// What an aircraft label shows: for each of seven pages (airborne, filtered,
// on ground, extended and three without a tab in the editor) four lines of
// four field kinds, and the thirteen format variants that change how some
// kinds are written. The label editor edits it; the frame composes every
// label from it.
#include <array>
#include <string>
#include <vector>

namespace torvask {

namespace radar_frame {

inline constexpr int kLabelPages = 7;
inline constexpr int kLabelLines = 4;
inline constexpr int kLabelFields = 4;
// Pages the editor has tabs for, and the pages the frame draws.
enum LabelPage : int { kPageAirborne = 0, kPageFiltered = 1, kPageOnGround = 2, kPageExtended = 3 };
inline constexpr int kEditedPages = 4;

// Field kinds 0..25, in the order of the editor's field combos.
enum LabelFieldKind : int {
  kFieldFlightId = 0,
  kFieldModeS = 1,
  kFieldSquawk = 2,
  kFieldAltitude = 3,
  kFieldVerticalRate = 4,
  kFieldTrueTrack = 5,
  kFieldHeading = 6,
  kFieldGroundSpeed = 7,
  kFieldTas = 8,
  kFieldMach = 9,
  kFieldIas = 10,
  kFieldRoll = 11,
  kFieldTurnRate = 12,
  kFieldAltimeter = 13,
  kFieldGpsDiff = 14,
  kFieldVerticalMode = 15,
  kFieldTypeAll = 16,
  kFieldTypeUserColoured = 17,
  kFieldRegAll = 18,
  kFieldRegUserColoured = 19,
  kFieldRoute = 20,
  kFieldLatLon = 21,
  kFieldPolar = 22,
  kFieldRawAltitude = 23,
  kFieldStationId = 24,
  kFieldBlank = 25,
};
inline constexpr int kFieldKinds = 26;

// The format variants, each the selected line of one combo of the editor.
enum LabelVariant : int {
  kVariantFlightId,
  kVariantSquawk,
  kVariantAltitude,
  kVariantVrate,
  kVariantHeading,
  kVariantGndSpeed,
  kVariantTas,
  kVariantIas,
  kVariantMach,
  kVariantQnh,
  kVariantReg,
  kVariantPeer,  // only stored
  kVariantTtrack,
};
inline constexpr int kLabelVariants = 13;

struct LabelLayout {
  // kinds[page][line][field]; the default shows kinds 4 * line + field.
  std::array<std::array<std::array<int, kLabelFields>, kLabelLines>, kLabelPages> kinds;
  std::array<int, kLabelVariants> variants{};

  LabelLayout();
  int kind(int page, int line, int field) const {
    return kinds[std::size_t(page)][std::size_t(line)][std::size_t(field)];
  }
  int variant(LabelVariant v) const { return variants[std::size_t(v)]; }
};

// The default kind of a line's field.
constexpr int DefaultFieldKind(int line, int field) { return kLabelFields * line + field; }

// The lines of the field combos, in kind order.
const std::array<const char*, kFieldKinds>& FieldKindNames();
// The settings key of a variant ("flightid" ... "ttrack").
const char* VariantKey(int variant);
// The lines of a variant's combo, in line order.
const std::vector<std::string>& VariantCaptions(int variant);

// Stored values that a layout cannot hold, made sound: a kind outside 0..25
// reads as 25 (blank), a variant outside its combo's lines as 0.
int SoundFieldKind(int kind);
int SoundVariant(int variant, int value);

}  // namespace radar_frame

}  // namespace torvask
