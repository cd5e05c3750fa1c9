#pragma once
// The data-interface file skarnel.sbs.ini of the Configuration window: the
// QNH and transition-altitude list indexes, the Auto QNH airport and switch,
// and a receiver position kept as list indexes of six position lists.
#include <string>
#include <string_view>
#include <vector>

class IniFile;

namespace torvask {

struct SbsConfig {
  // Position list indexes: hemisphere (0 N / 0 E, 1 S / 1 W), whole degrees,
  // hundredths.
  int lat0 = 0, lat1 = 52, lat2 = 52;
  int long0 = 0, long1 = 1, long2 = 16;
  int hpa = 47;    // 1013 hPa
  int inch = 143;  // 2988
  int trans = 38;  // 5500 ft
  std::string icao = "EGLL";
  bool autoQnh = false;
  bool gps = false;
  // Set once the user saved the window; read from the file only while unset.
  bool sbs = false;
  // Name of the named data-interface file last chosen (written only here).
  std::string sbsconfig;
};

// Reads every key of the file into `config`; missing keys give the
// defaults of SbsConfig, except [init] sbs, which is read only while
// config.sbs is false.
void ReadSbsConfig(const IniFile& file, SbsConfig& config);
// Writes every key. [default] icao is written upper-cased, and only when
// it is not empty, so an empty airport leaves the stored one.
void WriteSbsConfig(IniFile& file, const SbsConfig& config);
// [LastIniFile] sbsconfig of the file, empty when missing.
std::string ReadLastSbsConfigName(const IniFile& file);

// The receiver position as the six position combos show it: hemisphere
// ("N"/"S", "E"/"W"), whole degrees and hundredths.
struct ReceiverPositionTexts {
  std::string lat0, lat1, lat2;
  std::string long0, long1, long2;
};

// The receiver position in degrees, south and west negative, with its texts
// (dot-formatted, at most 10 and 11 characters).
struct ReceiverPosition {
  double lat = 0;
  double lon = 0;
  std::string latText;
  std::string lonText;
};

// Airport codes are upper-cased letter by letter (a..z only).
std::string UpperCaseAscii(std::string_view text);

// Items of the position lists.
std::vector<std::string> LatHemisphereItems();   // "N", "S"
std::vector<std::string> LatDegreeItems();       // "00".."89"
std::vector<std::string> LongHemisphereItems();  // "E", "W"
std::vector<std::string> LongDegreeItems();      // "000".."179"
std::vector<std::string> HundredthItems();       // "00".."99"

// "52.52", "-52.52" when the hemisphere index is above 0: the position
// texts the aircraft database keeps with a location record.
std::string PositionText(int hemisphereIndex, const std::string& degrees,
                         const std::string& hundredths);

}  // namespace torvask
