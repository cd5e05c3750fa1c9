/*
 * Supplies the fixed tables behind a label layout: the default kinds, the texts of the field and
 * variant combos, and the settings keys. The tables are indexed by the numbers of the header's
 * enums, so an enum and its table must change together and keep the same order. Stored numbers are
 * brought into range by SoundFieldKind and SoundVariant, whose limits match these tables.
 */
#include "radar/frame/label_layout.h"

namespace torvask {

namespace radar_frame {

LabelLayout::LabelLayout() {
  for (auto& page : kinds)
    for (int l = 0; l < kLabelLines; ++l)
      for (int f = 0; f < kLabelFields; ++f)
        page[std::size_t(l)][std::size_t(f)] = DefaultFieldKind(l, f);
}

const std::array<const char*, kFieldKinds>& FieldKindNames() {
  static const std::array<const char*, kFieldKinds> kNames = {
      "Flight ID",        "Mode-S code",        "Squawk",
      "Altitude/MCP",     "Vertical Rate",      "True Track",
      "Mag. Heading",     "Ground Spd",         "True Air Spd",
      "Mach number",      "Indicated Air Spd",  "Roll angle",
      "Turn rate",        "Altimeter setting",  "GPS altitude diff.",
      "Vert. flight mode", "A/C type (all)",    "A/C type (UC only)",
      "A/C reg. (all)",   "A/C reg. (UC only)", "Flight schedule",
      "Lat/Long coord.",  "Polar coord.",       "Raw altitude",
      "Station ID",       "++ BLANK ++"};
  return kNames;
}

const char* VariantKey(int variant) {
  static const char* const kKeys[kLabelVariants] = {
      "flightid", "squawk", "altitude", "vrate", "heading", "gndspeed", "tas",
      "ias",      "mach",   "qnh",      "reg",   "peer",    "ttrack"};
  return variant >= 0 && variant < kLabelVariants ? kKeys[variant] : "";
}

const std::vector<std::string>& VariantCaptions(int variant) {
  // Windows-1252 texts: "\xB0" is the degree sign.
  static const std::vector<std::string> kCaptions[kLabelVariants] = {
      {"Normal (BAW1234)", "Text   (British Airways 1234)", "IATA   (BA1234)",
       "Call   (Speedbird 1234)"},
      {"Normal   (1234)", "SQ+Octal (SQ1234)"},
      {"Normal  (F170/A040/G---)", "Flightdeck (FL170/ALT040/GND)",
       "Normal+feet (F170/A040ft/GND)", "Flightdeck+feet (FL170/ALT040ft/GND)"},
      {"Normal (+25)", "V+rate (V+25)", "Full   (V+2500ft/min)"},
      {"Normal   (H205)", "Degrees  (H205\xB0)", "Magnetic  (MH205)", "Mag+degrees (MH205\xB0)"},
      {"Normal  (475)", "knots   (475kt)", "GS\t(GS475)", "GS+kts  (GS475kt)"},
      {"Normal  (t475)", "knots   (t475kt)", "TAS\t(TAS475)", "TAS+kts  (TAS475kt)"},
      {"Normal  (i475)", "knots   (i475kt)", "IAS\t(IAS475)", "IAS+kts  (IAS475kt)"},
      {"Normal (M854)", "Normal2 (M85)", "Dot2 (.85)", "Dot3  (.854)", "Full2  (M.85)",
       "Full3  (M.854)"},
      {"Normal   (Q1013)", "hPa   (Q1013hPa)", "Full     (QNH1013)", "Full+hpa (QNH1013hPa)"},
      {"Normal   (GABCD)", "Hyphen   (G-ABCD)", "Short    (CD)"},
      {"Normal   (*0101)", "Decoded  (*ABC)"},
      {"Normal   (234\xB0)", "TT+degrees   (TT234\xB0)", "TT only  (TT234)"},
  };
  static const std::vector<std::string> kNone;
  // An unknown variant gets a shared static empty list, so the returned reference stays valid.
  return variant >= 0 && variant < kLabelVariants ? kCaptions[variant] : kNone;
}

int SoundFieldKind(int kind) { return kind >= 0 && kind < kFieldKinds ? kind : kFieldBlank; }

int SoundVariant(int variant, int value) {
  // The number of captions is the limit, so adding a caption widens what is accepted. The Mach
  // variant has six lines: 5 is kept and 6 becomes 0. An unknown variant has no lines and gives 0.
  const int lines = int(VariantCaptions(variant).size());
  return value >= 0 && value < lines ? value : 0;
}

}  // namespace radar_frame

}  // namespace torvask
