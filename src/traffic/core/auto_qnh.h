#pragma once
// Auto QNH: the QNH group of an airport's METAR turned into the indexes of
// the Configuration window's two QNH lists. Only a group of "Q" and four
// digits (hPa) or "A" and four digits (hundredths of an inch) counts; words
// such as "AUTO" are passed over. Q groups are looked for first.
#include <optional>
#include <string>
#include <string_view>

namespace torvask {

struct QnhGroup {
  char unit = 'Q';  // 'Q' hectopascal, 'A' hundredths of an inch of mercury
  int value = 0;
};

// The first group after a blank, Q groups before A groups; none when the
// report holds neither.
std::optional<QnhGroup> FindQnhGroup(std::string_view report);

// "13:20 UTC" for a report that begins "2024/01/15 13:20"; none when the
// first ":" is not the report's 14th character.
std::optional<std::string> ReportTimeCaption(std::string_view report);

struct AutoQnhResult {
  bool ok = false;  // false: no report, no group, or a value the lists do not hold
  int hpaIndex = -1;
  int inchIndex = -1;
  std::string caption = "Auto QNH";
};

// What a report does to the lists. On failure the lists are to stay as they
// are, so the altitude labels keep their QNH.
AutoQnhResult EvaluateAutoQnh(std::string_view report);

}  // namespace torvask
