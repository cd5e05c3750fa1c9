#pragma once
// The display's binding to the weather report library: one METAR or TAF of
// a station, fetched through libmetar.so and folded into one display line.
//
// GetWeatherText loads the library for each call and closes it before it
// returns; it blocks the calling thread for the library's request (bounded
// by the library's own time-outs) and never throws.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

// The kinds the callers ask for.
inline constexpr const char* kMetarKind = "METAR";
inline constexpr const char* kTafKind = "TAF";

// The METAR or TAF of a station (kind, station as its edit holds it);
// empty when nothing could be fetched.
using WeatherTextSource =
    std::function<std::string(const std::string& kind, const std::string& station)>;

// The raw report as one line: line breaks become blanks, runs of blanks are
// halved, a blank goes after the 16th character of a long report, and with
// `showshortwxsymbols` the report type is marked (" FT " for a TAF, " SA "
// before the station of a METAR) and its first six characters are dropped.
// Each step is one left-to-right pass that does not look at what it has
// just replaced, so a run of n blanks only halves (rounded up) per pass.
std::string FoldWeatherText(std::string_view kind, std::string_view station, std::string raw,
                            bool showshortwxsymbols);

// Where the library is looked for: each folder in order (the program
// folder, then the executable's folder), then the system's search path.
struct WeatherLibraryPlace {
  std::vector<std::filesystem::path> folders;
  std::string libraryName = "metar.dll";  // mapped to libmetar.so
};

// The program's place: the program folder, then the executable's folder.
WeatherLibraryPlace ProgramWeatherLibrary(const std::filesystem::path& programFolder);

// The folded report of kind "METAR" (export GetMETAR) or "TAF" (GetTAF);
// empty when the library or its export is missing or the report is empty.
// The station goes to the library upper-cased (ASCII) and cut to 255
// characters; the fold sees it as given.
std::string GetWeatherText(std::string_view kind, std::string_view station,
                           bool showshortwxsymbols, const WeatherLibraryPlace& place);

}  // namespace torvask
