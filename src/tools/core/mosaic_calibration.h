#pragma once
// Calibration files of mosaic pictures: one line of twelve comma-separated
// fields per ground control point, lines ended by CR LF. The automatic grid
// of a fetched picture, and the four points the user enters by hand.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

// "Point" nn ",xy," x "," y ",in,deg," then the latitude and longitude as
// whole degrees, decimal fraction of a degree and hemisphere.
std::string CalibrationPointLine(int number, int x, int y, double latitude, double longitude);

// Subtiles per side of the "Quality of Auto Calibration" lines; 4 for any
// other index.
int GridOfQualityIndex(int index);

// The (grid + 1)^2 points of a picture of width x height pixels over the
// area, northern row first, each row from the west. The extents are single
// precision, as the picture's request gave them.
std::string AutoCalibrationText(float north, float south, float west, float east, int width,
                                int height, int grid);

// One axis of a hand-entered point: degrees and optional minutes as the
// masked fields give them (a field without digits is empty). None when the
// degrees are empty, the minutes are not 0 <= m < 60, or the sum lies
// beyond +-limit. `negative` is the "S" or "W" hemisphere.
std::optional<double> ReadManualAxis(std::string_view degrees, std::string_view minutes,
                                     double limit, bool negative);
// The value the error box shows: the degrees plus minutes as entered.
double EnteredAxisValue(std::string_view degrees, std::string_view minutes, bool negative);

// The stored line of a hand-entered point: latitude (10 characters at most),
// longitude (11), x, y.
std::string ManualPointLine(double latitude, double longitude, std::string_view x,
                            std::string_view y);
// The file of the four stored points, numbered in slot order; none unless
// there are four lines and none is a "?" place-holder.
std::optional<std::string> ManualCalibrationText(const std::vector<std::string>& lines);

// The picture's calibration file: its extension (.jpg, .jpeg or .bmp, in
// any case) swapped for ".clb". Empty for any other name, so a picture is
// never written over.
std::filesystem::path CalibrationPathOf(const std::filesystem::path& picture);

}  // namespace torvask
