/*
 * Fetches a METAR or TAF through an export of the weather library and folds it into one display
 * line. GetWeatherText picks the export by kind, passes the station as a length-prefixed byte
 * array, reads the answer in the same layout and hands it to FoldWeatherText. Nothing is kept
 * between calls, and a failure on the way ends as an empty text.
 */
#include "tools/core/weather_binding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/dynamic_library.h"
#include "platform/program_folder.h"
#include "traffic/core/sbs_config.h"
#include "wxlib/metar_api.h"

namespace torvask {

namespace {

constexpr std::size_t kFoldedWidth = 26;  // longer reports get a blank after character 16
constexpr std::size_t kBlankAfter = 16;
constexpr std::size_t kShortFormCut = 6;
constexpr std::size_t kMaxStation = 255;

// Every occurrence, left to right; the scan goes on after the replacement.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // `from` must not be empty: it would match at each position and the loop would not end.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

void ReplaceFirst(std::string& s, std::string_view from, std::string_view to) {
  if (const std::size_t at = s.find(from); at != std::string::npos) s.replace(at, from.size(), to);
}

}  // namespace

std::string FoldWeatherText(std::string_view kind, std::string_view station, std::string raw,
                            bool showshortwxsymbols) {
  std::string s = std::move(raw);
  ReplaceAll(s, "\n", " ");
  ReplaceAll(s, "  ", " ");
  ReplaceAll(s, "\r", " ");
  // Blanks are merged a second time because "A\r\nB" first becomes "A\r B" and then, with two
  // blanks, "A  B".
  ReplaceAll(s, "  ", " ");
  if (s.size() > kFoldedWidth) s.insert(kBlankAfter, " ");
  if (showshortwxsymbols) {
    if (kind == kTafKind) ReplaceFirst(s, " TAF ", " FT ");
    if (kind == kMetarKind) {
      const std::string word = " " + std::string(station) + " ";
      ReplaceFirst(s, word, " SA " + std::string(station) + " ");
    }
    // The cut comes after the marks because the searches need the text it drops: "METAR ABCD 1210"
    // becomes "METAR SA ABCD 1210", then "SA ABCD 1210".
    s.erase(0, std::min(kShortFormCut, s.size()));
  }
  ReplaceAll(s, "  ", " ");
  return s;
}

WeatherLibraryPlace ProgramWeatherLibrary(const std::filesystem::path& programFolder) {
  WeatherLibraryPlace place;
  place.folders = {programFolder, ExecutableFolder()};
  return place;
}

std::string GetWeatherText(std::string_view kind, std::string_view station,
                           bool showshortwxsymbols, const WeatherLibraryPlace& place) {
  try {
    const char* exportName = kind == kMetarKind ? "GetMETAR" : kind == kTafKind ? "GetTAF" : nullptr;
    if (!exportName) return {};
    DynamicLibrary library = DynamicLibrary::LoadFromFolders(place.libraryName, place.folders);
    const auto fetch = library.function<MetarExport>(exportName);
    if (!fetch) return {};
    // The length byte in front holds at most 255; "abcd" goes out as 4, A, B, C, D.
    const std::string upper = UpperCaseAscii(station.substr(0, kMaxStation));
    std::array<unsigned char, kMaxStation + 1> stationText{};
    stationText[0] = static_cast<unsigned char>(upper.size());
    std::copy(upper.begin(), upper.end(), stationText.begin() + 1);
    std::array<unsigned char, kMetarResultBytes> result{};
    fetch(result.data(), stationText.data());
    // The buffer starts zeroed, so an export that writes nothing gives length 0 and an empty
    // report.
    const std::string report(reinterpret_cast<const char*>(result.data() + 1), result[0]);
    if (report.empty()) return {};
    return FoldWeatherText(kind, station, report, showshortwxsymbols);
  } catch (...) {
    // The weather line stays empty; the display goes on.
    return {};
  }
}

}  // namespace torvask
