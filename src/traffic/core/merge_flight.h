#pragma once
// Stores one parsed aircraft in the table: a known aircraft (same address,
// slot not released) is updated in place, a new one gets a free slot and is
// enriched once with its database row or country, flight id, route and label.
#include "traffic/core/traffic_core.h"

namespace torvask {

void MergeFlight(TrafficCore& core, Tflight& parsed, TDateTime now);

}  // namespace torvask
