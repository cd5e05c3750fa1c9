#pragma once
// The texts of the Aircraft Details window that need no window: the header
// of live values, the web addresses of its tabs, the index a console line
// names and the per-aircraft XML file name. Texts are Windows-1252; web
// addresses are ASCII, their values percent-encoded as UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "traffic/core/flight_table.h"

namespace torvask {

enum class DetailsStatus { Okay, Inactive, Deleted };

struct DetailsHeader {
  std::string lbcs, lblat, lblong, lbalt, lbvr, lbgs, lbtt, lbsquawk;
  DetailsStatus status = DetailsStatus::Inactive;
};

// The header's texts of one aircraft; the console lists show the callsign
// without "#".
DetailsHeader HeaderOf(const Tflight& flight, bool withoutHash);
// "OKAY", "Inactive" or "Deleted".
const char* StatusText(DetailsStatus status);

// The text with a-z in upper case (other bytes as they are).
std::string UpperAscii(std::string_view text);

// Every byte but the unreserved ones (letters, digits, "-", "_", ".", "~")
// as "%XX" of its UTF-8 form.
std::string PercentEncoded(std::string_view cp1252);

// The image search query of a template: "%n" (n up to the next "+") stands
// for column n of `row`, and a "+" that ends a number is kept when the
// template goes on after it. Values are encoded; the template's own "+"
// stays the query's word separator.
std::string ImageSearchQuery(std::string_view templateText, const TSQLAircraft& row);

// The addresses the tabs open. `base` is "scheme://host[:port]" without a
// trailing "/".
std::string ImageSearchUrl(std::string_view base, std::string_view encodedQuery);
std::string GreatCircleUrl(std::string_view base, std::string_view origin,
                           std::string_view destination);
// The flight tracking page of a flight; the flight is one path segment.
std::string FlightTrackingUrl(std::string_view base, std::string_view flight);

// The aircraft index of a console list line (characters 22 to 25); none for
// an empty text or an index outside the table.
std::optional<int> ConsoleLineIndex(std::string_view line);

// "<hex>.xml" when `hex` is six hex digits, else none: the name comes from
// the feed and must not reach outside its folder.
std::optional<std::string> UserDataXmlName(std::string_view hex);

}  // namespace torvask
