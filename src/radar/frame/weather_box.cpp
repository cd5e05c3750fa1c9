#include "radar/frame/weather_box.h"

#include "platform/text_helpers.h"
#include "radar/frame/map_files.h"

namespace torvask {

namespace radar_frame {

namespace {

// Characters from `first` (counted from 1) to the end.
std::string From(const std::string& text, int first) {
  return SafeCopy(text, first, int(text.size()));
}

std::string MetarLine(std::string metar) {
  for (char& c : metar)
    if (c == '\n') c = ' ';
  return From(metar, 12);
}

// A forecast on one line, or split at character L when it is longer than
// L + 12: characters 12 to L - 1 on the first line, from L on the second.
void AddForecast(std::vector<PlacedText>& out, const std::string& text, int l, float yOne,
                 float yFirst, float ySecond) {
  if (int(text.size()) > l + 12) {
    out.push_back({SafeCopy(text, 12, l - 12), 4, yFirst});
    out.push_back({From(text, l), 4, ySecond});
  } else {
    out.push_back({From(text, 12), 4, yOne});
  }
}

// The pressure group after " Q" (else " A"), five characters, trimmed.
std::string PressureGroup(const std::string& metar) {
  std::size_t p = metar.find(" Q");
  if (p == std::string::npos) p = metar.find(" A");
  if (p == std::string::npos) return {};
  return std::string(TrimMapLine(metar.substr(p + 1, 5)));
}

}  // namespace

std::vector<PlacedText> WeatherBoxTexts(const WeatherBoxInput& in) {
  std::vector<PlacedText> out;
  const int l = in.panelWidth / 7 - 3;
  if (in.metar.find("Loading") != std::string::npos) {
    out.push_back({"Loading WX data...", 4, 4});
  } else {
    switch (in.mode) {
      case 0:
        out.push_back({MetarLine(in.metar), 4, 4});
        out.push_back({PressureGroup(in.metar), 4, 20, FontSize::Size18});
        break;
      case 1: AddForecast(out, in.taf, l, 24, 24, 8); break;
      case 2: AddForecast(out, in.shortTaf, l, 24, 24, 8); break;
      case 3:
        out.push_back({MetarLine(in.metar), 4, 27});
        AddForecast(out, in.taf, l, 12, 15, 2);
        break;
      case 4:
        out.push_back({MetarLine(in.metar), 4, 27});
        AddForecast(out, in.shortTaf, l, 12, 15, 5);
        break;
      default: break;
    }
  }
  std::erase_if(out, [](const PlacedText& t) { return t.text.empty(); });
  return out;
}

}  // namespace radar_frame

}  // namespace torvask
