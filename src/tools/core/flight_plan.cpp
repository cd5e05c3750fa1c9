/*
 * Fetches and reads a flight's tracking page: FlightPlanRequest sets up the GET, and
 * FlightPlanMemo turns the answer into the text to show, calling FlightPlanRoute once failure and
 * the not-found heading are ruled out.
 */
#include "tools/core/flight_plan.h"

#include <algorithm>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr std::string_view kRouteMarker = "Route</th>";
constexpr std::string_view kCellStart = "\"50\">";
constexpr std::string_view kCellEnd = "</td>";
constexpr std::size_t kCutWithoutCellStart = 4;

// The search goes on behind the inserted text, so one call turns four blanks into two, not one.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

std::string Trim(std::string_view s) { return std::string(TrimBlanksAndControls(s)); }

}  // namespace

HttpRequest FlightPlanRequest(const std::string& url) {
  HttpRequest request;
  request.url = url;
  request.connectTimeoutMs = 5000;
  request.readTimeoutMs = 10000;
  request.maxBodyBytes = 4u << 20;
  return request;
}

std::string FlightPlanRoute(std::string_view page) {
  const std::size_t marker = page.find(kRouteMarker);
  if (marker == std::string_view::npos) return {};
  std::string_view rest = page.substr(marker + 1);
  const std::size_t cell = rest.find(kCellStart);
  // Without a cell start a fixed length is cut instead; the min keeps that within the text, as
  // remove_prefix must not go past the end.
  rest.remove_prefix(cell == std::string_view::npos ? std::min(kCutWithoutCellStart, rest.size())
                                                    : cell + kCellStart.size());
  const std::size_t end = rest.find(kCellEnd);
  if (end == std::string_view::npos) return {};
  std::string route(rest.substr(0, end));
  // Entities and line breaks become blanks before double blanks are reduced, so "A<br />&nbsp;B"
  // ends as "A B".
  ReplaceAll(route, "&nbsp;", " ");
  ReplaceAll(route, "<br />", " ");
  ReplaceAll(route, "  ", " ");
  return Trim(route);
}

std::string FlightPlanMemo(const HttpResponse& answer, std::string_view notFoundHeading) {
  if (!answer.ok()) return kFlightNotFound;
  // An empty heading would be found in every page, so it has to switch this test off.
  if (!notFoundHeading.empty() && answer.body.find(notFoundHeading) != std::string::npos)
    return kFlightNotFound;
  return FlightPlanRoute(answer.body);
}

}  // namespace torvask
