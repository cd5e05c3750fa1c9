/*
 * Builds the details window's service settings from build-time values and the environment, which
 * is read anew at each call.
 */
#include "tools/core/details_endpoints.h"

#include <cstdlib>
#include <string_view>

namespace torvask {

namespace {

std::string WebBase(const char* variable, std::string_view buildValue) {
  std::string base(buildValue);
  if (const char* value = std::getenv(variable)) {
    const std::string_view v(value);
    if (v.starts_with("http://") || v.starts_with("https://")) base = v;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A variable set to an empty text counts as unset, so the environment can replace the heading but
// not blank it.
std::string Text(const char* variable, std::string_view buildValue) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(buildValue);
}

}  // namespace

DetailsEndpoints ConfiguredDetailsEndpoints() {
  DetailsEndpoints e;
  e.flightTracking = WebBase("TORVASK_FLIGHT_TRACKING_URL", DETAILS_FLIGHT_TRACKING_URL);
  e.imageSearch = WebBase("TORVASK_IMAGE_SEARCH_URL", DETAILS_IMAGE_SEARCH_URL);
  e.greatCircleMap = WebBase("TORVASK_GC_MAP_URL", DETAILS_GC_MAP_URL);
  e.notFoundHeading = Text("TORVASK_FLIGHT_NOT_FOUND_HEADING", DETAILS_FLIGHT_NOT_FOUND_HEADING);
  return e;
}

}  // namespace torvask
