#pragma once
// Stores one parsed aircraft in the table: a known aircraft (same address,
// slot not released) is updated in place, a new one gets a free slot and is
// enriched once with its database row or country, flight id, route and label.
#include "traffic/core/traffic_core.h"

namespace torvask {

void MergeFlight(TrafficCore& core, Tflight& parsed, TDateTime now);

// The new aircraft whose look-up the merge had to skip are looked up again,
// oldest first, as long as the database answers; the first one skipped again
// ends the run and keeps its place. An aircraft that gets its row then shows
// it as if the merge had found it: id, registration and type, and the flight
// id and label of an aircraft without callsign. The feed tick runs it at its
// start, before the new aircraft of its own polls.
void RetrySkippedLookups(TrafficCore& core);

}  // namespace torvask
