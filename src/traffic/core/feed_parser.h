#pragma once
// The aircraft table page of a decoder server as the display reads it: one
// aircraft a line, at least 84 fields separated by ":". The parser fills a
// Tflight from one line; the list reader walks a reply line by line.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "traffic/core/flight_table.h"

namespace torvask {

constexpr std::size_t kFeedFieldCount = 84;

// Values of other windows that the parser reads.
struct ParseOptions {
  std::string qnh = "1013";               // QNH combo text, hPa
  std::string transitionAltitude = "5500";  // transition altitude combo text, feet
  bool showWinds = false;                 // label editor "Show calculated winds aloft"
  bool showTemp = false;                  // label editor "Show calculated OAT"
};

// Appends every ":"-separated field of the line (an empty text for "::").
// The views point into the line.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

// Splits a reply into lines. CR LF, LF and CR each end a line; a text after
// the last line end is a line, an empty one is not. The views point into text.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// Fills the record from the fields. False when the line has too few fields,
// which is the parser's failure: the record is then not to be stored.
bool ParseAircraftLine(const std::vector<std::string_view>& fields, Tflight& rec, TDateTime now,
                       const ParseOptions& options);

// Reads the lines of a reply into records and hands each to `merge`. False
// when the reply is a refusal page (first line begins "Good"); a line that
// fails to parse ends the read of the reply, which still counts as read.
class AircraftListReader {
 public:
  using MergeFn = std::function<void(Tflight&)>;

  bool ReadAircraftList(std::string_view reply, TDateTime now, const ParseOptions& options,
                        const MergeFn& merge);

 private:
  Tflight template_{};  // the empty template, ages unknown
  Tflight work_;
  std::array<std::string_view, kFeedFieldCount> fields_;
};

}  // namespace torvask
