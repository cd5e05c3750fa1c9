#include "radar/frame/map_files.h"

#include <cctype>

#include "platform/regular_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

bool IsComment(std::string_view line) {
  return line.empty() || line.front() == ';' || line.front() == '{';
}

// Calls f for each trimmed line that is no comment.
template <class F>
void ForEachMapLine(std::string_view text, F f) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const std::string_view line = TrimMapLine(raw);
    if (!IsComment(line)) f(line);
  }
}

bool StartsSection(std::string_view line) {
  if (line.size() < 6) return false;
  static constexpr std::string_view kKey = "$TYPE=";
  for (std::size_t i = 0; i < kKey.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != kKey[i]) return false;
  return true;
}

bool StartsCoordinates(std::string_view line) {
  return line.front() == '-' || std::isdigit(static_cast<unsigned char>(line.front()));
}

float Real(std::string_view text) { return float(StrToFloatDot(TrimMapLine(text))); }

// Between the pairs of an outline line: a separator, then blanks. The
// format has one blank; a longer run of blanks or tabs counts as that one,
// where reading only the first blank would make a point of nothing and a
// tab would join two pairs into one unreadable number.
constexpr std::string_view kGapChars = " \t";

// The latitude of the pair at `start`: the text before the first "+" (none
// without a "+"). A text that holds the gap after this pair has a blank
// inside it and is no number.
float PairLatitude(std::string_view line, std::size_t start, std::size_t plus, std::size_t gap,
                   std::size_t gapEnd) {
  if (plus == std::string_view::npos) return Real({});
  if (gap == std::string_view::npos || gap > plus) return Real(line.substr(start, plus - start));
  return gapEnd == plus ? Real(line.substr(start, gap - start)) : Real("no number");
}

// The longitude: after the "+" (or from `start` without one) up to the
// separator before the gap, or to the end of the line.
float PairLongitude(std::string_view line, std::size_t start, std::size_t plus, std::size_t gap) {
  const std::size_t from = plus == std::string_view::npos ? start : plus + 1;
  if (gap == std::string_view::npos) return Real(from < line.size() ? line.substr(from) : std::string_view());
  return Real(gap > from + 1 ? line.substr(from, gap - 1 - from) : std::string_view());
}

// Builds the strips of one file; a strip is open while `open` is set.
class OutlineBuilder {
 public:
  void section(int category) {
    close();
    category_ = category;
    open_ = true;  // a section begins a strip at once
    current_ = {category, {}};
  }
  void endStrip() { close(); }
  // One coordinate line: its pairs join the open strip, or a new one. Each
  // step looks only at what follows the previous pair, so a line costs time
  // in proportion to its length, however it is spaced.
  void coordinates(std::string_view line) {
    if (!open_) {
      open_ = true;
      current_ = {category_, {}};
    }
    std::size_t start = 0;
    std::size_t plus = 0;
    bool plusSearched = false;
    for (;;) {
      if (!plusSearched || (plus != std::string_view::npos && plus < start)) {
        plus = line.find('+', start);
        plusSearched = true;
      }
      const std::size_t gap = line.find_first_of(kGapChars, start);
      const std::size_t gapEnd = gap == std::string_view::npos ? gap : line.find_first_not_of(kGapChars, gap);
      current_.points.push_back({PairLatitude(line, start, plus, gap, gapEnd), PairLongitude(line, start, plus, gap)});
      if (gap == std::string_view::npos) return;
      start = gapEnd;
      if (TrimMapLine(line.substr(start)) == "-1") {
        close();
        return;
      }
    }
  }
  std::vector<OutlineStrip> finish() {
    close();
    return std::move(strips_);
  }

 private:
  void close() {
    if (open_ && !current_.points.empty()) strips_.push_back(std::move(current_));
    open_ = false;
    current_ = {};
  }
  int category_ = 0;
  bool open_ = false;
  OutlineStrip current_;
  std::vector<OutlineStrip> strips_;
};

}  // namespace

std::string_view TrimMapLine(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

std::optional<MapWaypoint> ParseWaypointLine(std::string_view line) {
  line = TrimMapLine(line);
  if (IsComment(line)) return std::nullopt;
  // Fields 1..6, each ended by a ","; a field with no "," after it stays empty.
  std::string_view fields[6];
  std::string_view rest = line;
  for (auto& field : fields) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
  }
  if (fields[2].empty() || fields[4].empty() || fields[5].empty()) return std::nullopt;
  MapWaypoint w;
  w.name = std::string(fields[0]);
  w.text = std::string(fields[1]);
  w.category = StrToIntOr1(fields[2]);
  w.lat = Real(fields[4]);
  w.lon = Real(fields[5]);
  return w;
}

std::vector<MapWaypoint> ParseWaypointText(std::string_view text) {
  std::vector<MapWaypoint> out;
  ForEachMapLine(text, [&](std::string_view line) {
    if (auto w = ParseWaypointLine(line)) out.push_back(std::move(*w));
  });
  return out;
}

std::vector<OutlineStrip> ParseOutlineText(std::string_view text) {
  OutlineBuilder builder;
  bool inSection = false;
  ForEachMapLine(text, [&](std::string_view line) {
    if (StartsSection(line)) {
      inSection = true;
      builder.section(StrToIntOr1(TrimMapLine(SafeCopy(line, 7, 2))));
    } else if (!inSection) {
      return;
    } else if (line == "-1") {
      builder.endStrip();
    } else if (StartsCoordinates(line)) {
      builder.coordinates(line);
    }
  });
  return builder.finish();
}

std::string ReadMapFile(const std::filesystem::path& path) {
  return ReadRegularFile(path, kMaxMapFileBytes).data;
}

}  // namespace torvask
