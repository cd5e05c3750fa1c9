#pragma once
// The flight plan tab's "Load": the request for a flight's tracking page
// and the route read out of the answer.
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace torvask {

inline constexpr const char* kFlightNotFound = "Flight not found";

// A plain GET (no extra headers): connect 5 s, read 10 s, at most 4 MiB.
HttpRequest FlightPlanRequest(const std::string& url);

// What the memo shows for an answer: "Flight not found" for a failed
// request or a page with the service's not-found heading; else the route
// cell of the page's "Route" row, blanks for "&nbsp;" and "<br />"; empty
// when the page has no such row.
std::string FlightPlanMemo(const HttpResponse& answer, std::string_view notFoundHeading);

// The route cell of a page: after the "Route</th>" marker, after the next
// '"50">', up to the next "</td>"; empty without either end.
std::string FlightPlanRoute(std::string_view page);

}  // namespace torvask
