/*
 * Formats line strips as one outline section in a string: comments, the type line, then the pairs
 * of each strip and its end mark.
 */
#include "coastmap/outline_text.h"

#include <charconv>

namespace coastmap {

namespace {

constexpr int kPairsPerLine = 6;

void AppendDegrees(std::string& out, double degrees) {
  char buffer[32];
  // to_chars ignores the locale and writes no ending zero, so the length comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 4);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string OutlineSection(int category, const std::vector<GeoLine>& strips,
                           const std::vector<std::string>& comments) {
  std::string out;
  for (const std::string& comment : comments) out += "; " + comment + "\n";
  out += "$TYPE=";
  if (category < 10) out += '0';
  out += std::to_string(category) + "\n";
  for (const GeoLine& strip : strips) {
    for (std::size_t i = 0; i < strip.size(); ++i) {
      if (i % kPairsPerLine != 0) out += ", ";
      AppendDegrees(out, strip[i].lat);
      // The "+" only separates, so a western longitude reads "54.0000+-3.5000".
      out += '+';
      AppendDegrees(out, strip[i].lon);
      // Eight pairs give lines of six and two; six give one line, with no empty line after it.
      if (i % kPairsPerLine == kPairsPerLine - 1 || i + 1 == strip.size()) out += '\n';
    }
    out += "-1\n";
  }
  return out;
}

}  // namespace coastmap
