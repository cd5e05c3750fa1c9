/*
 * Picks the QNH group out of a METAR and turns it into one index for each of the two QNH lists.
 * The list of the group's own unit is looked up by number, the other by the number's text, and
 * both must succeed.
 */
#include "traffic/core/auto_qnh.h"

#include "traffic/core/qnh.h"

namespace torvask {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "<unit>dddd" at pos, not followed by a further digit.
std::optional<int> GroupValueAt(std::string_view report, std::size_t pos) {
  // pos is the unit letter; it and four digits must fit.
  if (pos + 5 > report.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos + 1; i < pos + 5; ++i) {
    if (!IsDigit(report[i])) return std::nullopt;
    value = value * 10 + (report[i] - '0');
  }
  if (pos + 5 < report.size() && IsDigit(report[pos + 5])) return std::nullopt;
  return value;
}

std::optional<QnhGroup> FindGroup(std::string_view report, char unit) {
  const char marker[] = {' ', unit, '\0'};
  // A failed match moves on to the next one, so " AUTO" does not hide a later " A2992".
  for (std::size_t p = report.find(marker); p != std::string_view::npos;
       p = report.find(marker, p + 1)) {
    if (auto value = GroupValueAt(report, p + 1)) return QnhGroup{unit, *value};
  }
  return std::nullopt;
}

}  // namespace

std::optional<QnhGroup> FindQnhGroup(std::string_view report) {
  if (auto q = FindGroup(report, 'Q')) return q;
  return FindGroup(report, 'A');
}

std::optional<std::string> ReportTimeCaption(std::string_view report) {
  // With the colon at index 13, the time "hh:mm" starts at index 11.
  if (report.find(':') != 13) return std::nullopt;
  return std::string(report.substr(11, 5)) + " UTC";
}

AutoQnhResult EvaluateAutoQnh(std::string_view report) {
  AutoQnhResult result;
  const std::optional<QnhGroup> group = FindQnhGroup(report);
  if (!group) return result;
  const std::string value = std::to_string(group->value);
  if (group->unit == 'Q') {
    result.hpaIndex = HpaIndexOf(group->value);
    result.inchIndex = InchIndexForHpaText(value);
  } else {
    result.inchIndex = InchIndexOf(group->value);
    result.hpaIndex = HpaIndexForInchText(value);
  }
  // A fresh result discards a half-found pair, so one list is not changed without the other.
  if (!InHpaList(result.hpaIndex) || !InInchList(result.inchIndex)) return AutoQnhResult{};
  result.ok = true;
  if (auto caption = ReportTimeCaption(report)) result.caption = *caption;
  return result;
}

}  // namespace torvask
