#pragma once
// Turns one aircraft record into the lines of its label for a layout page:
// each field kind written with its format variant, the four fields of a
// line joined by single blanks, empty lines closed up, the computed wind in
// the first free line. "$" in a field marks data of a stale source block and
// "%" an altitude conflict; the label drawing colours what follows them.
// The frame and the label editor's preview share it.
#include <array>
#include <string>
#include <string_view>

#include "radar/frame/label_layout.h"
#include "traffic/core/flight_table.h"

namespace torvask {

namespace radar_frame {

// What the composer reads besides the record.
struct LabelSettings {
  const LabelLayout& layout;
  bool markLabel = true;  // control window's "Mark flight label" (cbmarklabel)
};

// The window's range and bearing texts of the aircraft (the caches start
// as "?"; a bearing beginning with "?" is not measured yet).
struct PolarTexts {
  std::string_view bearing, range;
};

std::string FormatLabelField(const LabelSettings& settings, int kind, const Tflight& f,
                             PolarTexts polar, bool userColored);
// Line 0..3 of a page; empty for a page outside 0..6.
std::string ComposeLabelLine(const LabelSettings& settings, int page, int line, const Tflight& f,
                             PolarTexts polar, bool userColored);

// Four lines from the top and the fifth, overflow line. The strings keep
// their storage, so composing into the same label again allocates little.
struct ComposedLabel {
  std::array<std::string, 4> lines;
  std::string fifth;
};

struct ComposeOptions {
  bool suppress = false;  // all lines empty (labels switched off)
  bool withWind = false;  // the computed wind goes into the first free line
};

void ComposeLabel(const LabelSettings& settings, int page, const Tflight& f, PolarTexts polar,
                  bool userColored, ComposeOptions options, ComposedLabel& out);

// The name of a vessel's ship type number; empty for a number without one.
std::string AisShipTypeText(int shipType);
// The same for a vessel entry, whose `category` holds the ship type number.
std::string AisShipTypeText(const Tflight& f);

}  // namespace radar_frame

}  // namespace torvask
