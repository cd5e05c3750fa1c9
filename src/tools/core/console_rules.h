#pragma once
// The ATC console's decisions, without its window: the airport position its
// six boxes give, the hint a list line carries, and the marks its keys put
// on an aircraft.
#include <optional>
#include <string>
#include <string_view>

namespace torvask {

struct Tflight;
class RouteBook;

// One coordinate from its three boxes: the hemisphere ("N"/"S" or "E"/"W"),
// whole degrees and hundredths, negative for `negative` ("S" or "W"). None
// when a number box shows no number (a stored index the list lacks leaves
// it without an item).
std::optional<double> ConsoleCoordinate(std::string_view hemisphere, std::string_view degrees,
                                        std::string_view hundredths, std::string_view negative);

// The text after the first "#" of a line; empty when there is none.
std::string ConsoleHint(std::string_view line);

enum class ConsoleMark {
  departure,    // Q
  arrival,      // A
  forgetRoute,  // Y: the user route goes
  dismiss,      // Escape
};

// The mark of a key of the lists: Q, A, Y in either case, or Escape (27).
std::optional<ConsoleMark> ConsoleMarkOfKey(int key);

void ApplyConsoleMark(ConsoleMark mark, Tflight& entry, RouteBook& routes);

}  // namespace torvask
