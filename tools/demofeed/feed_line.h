#pragma once
// The decoder server's aircraft table line: 84 fields separated by ":", one
// aircraft a line. Field numbers count from 0:
//   0 address, 1 category, 2 callsign, 3-6 Mode-S flight status, capability,
//   downlink request and utility message, 7 squawk, 8 latitude, 9 longitude,
//   10 NIC, 11 NACv, 12 altitude label, 13 altitude (ft), 14 metric flag,
//   15 Gillham flag, 16 GNSS minus barometric altitude, 17 GNSS altitude,
//   18 vertical rate source, 19 vertical rate (ft/min), 20 vertical rate in
//   hundreds, 22 track, 23 heading, 25 IAS, 26 TAS, 27 ground speed, 28 Mach
//   (thousandths), 30 roll, 31 track rate, 32 selected altitude (hundreds of
//   ft), 34 altimeter setting (hPa), 35 vertical mode, 36 emergency, 37 ACAS,
//   38 alert, 39 ident, 40 marker, 41 on-ground mark, 42 label mark,
//   50-52 BDS 4,0 / 5,0 / 6,0 data present, 64 and 65 position ages (s),
//   74-76 ages of the BDS 4,0 / 5,0 / 6,0 data (s), 82 reception level,
//   83 station ID. Other fields stay empty.
// Numbers use "." as the decimal separator whatever the locale.
#include <string>
#include <vector>

#include "demofeed/scenario.h"

namespace demofeed {

inline constexpr int kFeedLineFields = 84;

// The 84 field texts of one aircraft.
std::vector<std::string> FeedFields(const AircraftState& aircraft, const std::string& stationId);
// The fields joined by ":" (no line end).
std::string JoinFields(const std::vector<std::string>& fields);
// FeedFields joined.
std::string FormatFeedLine(const AircraftState& aircraft, const std::string& stationId);

// Splits a line at every ":" (an empty text for each "::").
std::vector<std::string> SplitFeedLine(const std::string& line);

}  // namespace demofeed
