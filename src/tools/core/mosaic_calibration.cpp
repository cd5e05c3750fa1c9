/*
 * Builds the text of calibration files from a picture's area or from hand-entered points, and
 * derives the path such a file goes to. The automatic grid and the manual points both end in
 * CalibrationPointLine, so the two kinds of file share one line format. On the manual side
 * ReadManualAxis checks typed fields, ManualPointLine packs a point into a stored line, and
 * ManualCalibrationText parses four such lines back. No state is kept between calls.
 */
#include "tools/core/mosaic_calibration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr double kMinutesPerDegree = 60;

// The sign is dropped here, so the caller must add the hemisphere letter: -12.75 gives "12", a
// comma and the text of 0.75.
std::string WholeAndFraction(double value) {
  const double magnitude = std::fabs(value);
  const double whole = std::trunc(magnitude);
  return std::to_string(static_cast<long long>(whole)) + "," + FloatToStrDot(magnitude - whole);
}

bool HasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The masked field's number; blanks of the mask are dropped.
double FieldValue(std::string_view text) {
  std::string cleaned;
  for (char c : text)
    if (c != ' ' && c != '_') cleaned += c;
  return StrToFloatDot(cleaned);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitCommas(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto comma = line.find(',', start);
    // After the last comma `comma` is npos, and the oversized count makes substr take the rest of
    // the line. An empty line therefore still gives one empty field.
    fields.push_back(Trimmed(line.substr(start, comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::string CalibrationPointLine(int number, int x, int y, double latitude, double longitude) {
  char point[16];
  // Pads to two digits but does not cut longer numbers: 3 gives "Point03", 100 gives "Point100".
  std::snprintf(point, sizeof point, "Point%2.2d", number);
  return std::string(point) + ",xy," + std::to_string(x) + "," + std::to_string(y) + ",in,deg," +
         WholeAndFraction(latitude) + (latitude >= 0 ? ",N," : ",S,") +
         WholeAndFraction(longitude) + (longitude >= 0 ? ",E" : ",W");
}

int GridOfQualityIndex(int index) {
  switch (index) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 8;
    default: return 4;
  }
}

std::string AutoCalibrationText(float north, float south, float west, float east, int width,
                                int height, int grid) {
  std::string text;
  int number = 0;
  const double n = north, s = south, w = west, e = east;
  for (int k = 0; k <= grid; ++k) {
    // Both ends are included: north 10, south 6 and grid 4 give rows at 10, 9, 8, 7 and 6. `grid`
    // must not be 0, as it divides here.
    const double lat = n - k * (n - s) / grid;
    for (int j = 0; j <= grid; ++j) {
      const double lon = w + j * (e - w) / grid;
      // Pixels run from 0 to the full width and height, so the last column lies at `width`, not
      // width - 1. A position RoundToInt gives no value for becomes 0.
      const int x = RoundToInt((lon - w) / (e - w) * width).value_or(0);
      const int y = RoundToInt((n - lat) / (n - s) * height).value_or(0);
      text += CalibrationPointLine(number++, x, y, lat, lon) + "\r\n";
    }
  }
  return text;
}

std::optional<double> ReadManualAxis(std::string_view degrees, std::string_view minutes,
                                     double limit, bool negative) {
  if (!HasDigit(degrees)) return std::nullopt;
  double value = FieldValue(degrees);
  if (HasDigit(minutes)) {
    const double m = FieldValue(minutes);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(m >= 0 && m < kMinutesPerDegree)) return std::nullopt;
    value += m / kMinutesPerDegree;
  }
  // The limit holds for the sum: 90 degrees 30 minutes is 90.5 and fails a limit of 90.
  if (!(value >= -limit && value <= limit)) return std::nullopt;
  return negative ? -value : value;
}

// Unlike ReadManualAxis this refuses nothing: empty degrees count as 0 and values out of range
// pass through, so a rejected entry can still be shown.
double EnteredAxisValue(std::string_view degrees, std::string_view minutes, bool negative) {
  double value = HasDigit(degrees) ? FieldValue(degrees) : 0;
  if (HasDigit(minutes)) value += FieldValue(minutes) / kMinutesPerDegree;
  return negative ? -value : value;
}

std::string ManualPointLine(double latitude, double longitude, std::string_view x,
                            std::string_view y) {
  return FloatToStrDot(latitude).substr(0, 10) + "," + FloatToStrDot(longitude).substr(0, 11) +
         "," + std::string(x) + "," + std::string(y);
}

std::optional<std::string> ManualCalibrationText(const std::vector<std::string>& lines) {
  if (lines.size() != 4) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('?') != std::string::npos) return std::nullopt;
    std::vector<std::string> f = SplitCommas(lines[i]);
    // Missing fields become empty strings and extra ones are dropped, so the indexing below stays
    // in bounds.
    f.resize(4);
    text += CalibrationPointLine(int(i), StrToIntOr1(f[2]), StrToIntOr1(f[3]),
                                 StrToFloatDot(f[0]), StrToFloatDot(f[1])) +
            "\r\n";
  }
  return text;
}

std::filesystem::path CalibrationPathOf(const std::filesystem::path& picture) {
  std::string extension = picture.extension().string();
  // Only this copy is lowered for the comparison; the stem and folder of the result keep their
  // case.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".jpg" && extension != ".jpeg" && extension != ".bmp") return {};
  std::filesystem::path calibration = picture;
  return calibration.replace_extension(".clb");
}

}  // namespace torvask
