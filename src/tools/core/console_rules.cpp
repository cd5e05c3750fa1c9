/*
 * Holds the console's decisions as functions without state of their own: box texts become a
 * coordinate, a key becomes a mark, and ApplyConsoleMark writes that mark to the aircraft or the
 * route book.
 */
#include "tools/core/console_rules.h"

#include "platform/text_helpers.h"
#include "traffic/core/flight_table.h"
#include "traffic/core/routes.h"

namespace torvask {

namespace {

constexpr int kEscapeKey = 27;

}  // namespace

std::optional<double> ConsoleCoordinate(std::string_view hemisphere, std::string_view degrees,
                                        std::string_view hundredths, std::string_view negative) {
  const std::optional<std::int32_t> whole = ParseInteger(degrees);
  const std::optional<std::int32_t> part = ParseInteger(hundredths);
  if (!whole || !part) return std::nullopt;
  // The second box is a decimal fraction, not minutes: 51 and 47 give 51.47, or -51.47 when the
  // hemisphere equals `negative`.
  const double value = *whole + *part / 100.0;
  return hemisphere == negative ? -value : value;
}

std::string ConsoleHint(std::string_view line) {
  const std::size_t hash = line.find('#');
  return hash == std::string_view::npos ? std::string() : std::string(line.substr(hash + 1));
}

std::optional<ConsoleMark> ConsoleMarkOfKey(int key) {
  switch (key) {
    case 'Q': case 'q': return ConsoleMark::departure;
    case 'A': case 'a': return ConsoleMark::arrival;
    case 'Y': case 'y': return ConsoleMark::forgetRoute;
    case kEscapeKey: return ConsoleMark::dismiss;
    default: return std::nullopt;
  }
}

void ApplyConsoleMark(ConsoleMark mark, Tflight& entry, RouteBook& routes) {
  switch (mark) {
    case ConsoleMark::departure:
    case ConsoleMark::arrival:
      // Departure and arrival exclude each other: setting one clears the other, and either one
      // takes back an earlier dismissal.
      entry.departure = mark == ConsoleMark::departure;
      entry.arrival = mark == ConsoleMark::arrival;
      entry.dismissed = false;
      break;
    case ConsoleMark::forgetRoute:
      // The entry's departure, arrival and dismissed marks are not touched here.
      routes.DeleteUserRoute(entry.callsign, entry);
      break;
    case ConsoleMark::dismiss:
      entry.arrival = entry.departure = false;
      entry.dismissed = true;
      break;
  }
}

}  // namespace torvask
