/*
 * Moves the window's settings between an SbsConfig and an ini file, and builds the texts of the
 * position lists. Reading and writing share one key table for the integer fields, so a key added
 * there is handled in both directions. The remaining fields are listed by hand in both functions
 * and have to be kept in step.
 */
#include "traffic/core/sbs_config.h"

#include "platform/ini_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr const char* kDefault = "default";
constexpr const char* kInit = "init";
constexpr const char* kLast = "LastIniFile";

// One integer key of [default] and its field.
struct IndexKey {
  const char* key;
  // Pointer to member, so one loop can reach the field in both the config and the defaults.
  int SbsConfig::*field;
};

constexpr IndexKey kIndexKeys[] = {
    {"lat0", &SbsConfig::lat0},   {"lat1", &SbsConfig::lat1},   {"lat2", &SbsConfig::lat2},
    {"long0", &SbsConfig::long0}, {"long1", &SbsConfig::long1}, {"long2", &SbsConfig::long2},
    {"hpa", &SbsConfig::hpa},     {"inch", &SbsConfig::inch},   {"trans", &SbsConfig::trans},
};

std::vector<std::string> Numbered(int count, int width) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string text = std::to_string(i);
    // Pads with zeros: 7 at width 3 gives "007". The width must cover the digits of count - 1, or
    // the subtraction wraps around.
    items.push_back(std::string(static_cast<std::size_t>(width) - text.size(), '0') + text);
  }
  return items;
}

}  // namespace

void ReadSbsConfig(const IniFile& file, SbsConfig& config) {
  const SbsConfig defaults;
  for (const IndexKey& k : kIndexKeys)
    config.*k.field = file.readInteger(kDefault, k.key, defaults.*k.field);
  config.icao = file.readString(kDefault, "icao", defaults.icao);
  config.autoQnh = file.readBool(kDefault, "auto", defaults.autoQnh);
  config.gps = file.readBool(kInit, "gps", defaults.gps);
  if (!config.sbs) config.sbs = file.readBool(kInit, "sbs", false);
}

void WriteSbsConfig(IniFile& file, const SbsConfig& config) {
  for (const IndexKey& k : kIndexKeys) file.writeInteger(kDefault, k.key, config.*k.field);
  if (!config.icao.empty()) file.writeString(kDefault, "icao", UpperCaseAscii(config.icao));
  file.writeBool(kDefault, "auto", config.autoQnh);
  file.writeBool(kInit, "sbs", config.sbs);
  file.writeBool(kInit, "gps", config.gps);
  // Written even when empty. ReadSbsConfig does not fill this field; ReadLastSbsConfigName fetches
  // the stored name.
  file.writeString(kLast, "sbsconfig", config.sbsconfig);
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ReadLastSbsConfigName(const IniFile& file) {
  return file.readString(kLast, "sbsconfig", "");
}

std::vector<std::string> LatHemisphereItems() { return {"N", "S"}; }
std::vector<std::string> LatDegreeItems() { return Numbered(90, 2); }
std::vector<std::string> LongHemisphereItems() { return {"E", "W"}; }
std::vector<std::string> LongDegreeItems() { return Numbered(180, 3); }
std::vector<std::string> HundredthItems() { return Numbered(100, 2); }

std::string PositionText(int hemisphereIndex, const std::string& degrees,
                         const std::string& hundredths) {
  // The brackets matter: without them the sum would belong to the second branch alone, and a
  // southern position would be just "-". The hundredths must come padded, since "5" would read as
  // fifty hundredths.
  return (hemisphereIndex > 0 ? "-" : "") + degrees + "." + hundredths;
}

}  // namespace torvask
