#pragma once
// The web services of the Aircraft Details window's tabs: chosen at build
// time, each replaceable through an environment variable (a test points
// them at a local server).
#include <string>

namespace torvask {

struct DetailsEndpoints {
  std::string flightTracking;   // its "/live/flight/<flight>" page holds the route
  std::string imageSearch;      // "/images?q=<query>"
  std::string greatCircleMap;   // "/cgi-bin/gc?PATH=<from>-<to>"
  std::string notFoundHeading;  // what the tracking page shows for an unknown flight
};

// The build's values, each replaced by TORVASK_FLIGHT_TRACKING_URL,
// TORVASK_IMAGE_SEARCH_URL, TORVASK_GC_MAP_URL or
// TORVASK_FLIGHT_NOT_FOUND_HEADING when set. A replacement address that is
// not http:// or https:// is ignored; a trailing "/" is dropped.
DetailsEndpoints ConfiguredDetailsEndpoints();

}  // namespace torvask
