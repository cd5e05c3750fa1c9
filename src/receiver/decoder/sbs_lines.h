#pragma once
// BaseStation-style text lines ("MSG", "AIR", "ID", "STA") of the receiver.
// Every line ends with CR LF. Values that were not received are empty fields.
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace pellwin {

struct TFlight;

// Local date and time "yyyy/mm/dd,hh:nn:ss.000"; one comma, so it fills two fields.
std::string SbsDateTime(const Clock& clock);
// Shortest fixed-notation text of a coordinate, cut to 11 characters.
std::string CoordText(double x);
// Alert, emergency and SPI flags: "-1" while the mark is above 0, "0" once it
// has run down, empty while nothing was received.
std::string SbsMarkFlag(int mark);

// "MSG,<type>,111,11111,<icao>,111111,<D>,<D>" followed by the type's fields.
// Types: 1 identification, 2 surface position, 3 airborne position,
// 4 velocity, 5 altitude reply, 6 identity reply, 7 air-air reply, 8 all-call.
std::string MsgLine(int type, const TFlight& f, std::string_view dateTime);
std::string AirLine(std::string_view icao, std::string_view dateTime);
// status: "OK", "AD" or "RM".
std::string StaLine(std::string_view icao, std::string_view dateTime, std::string_view status);
std::string IdLine(std::string_view icao, std::string_view dateTime, std::string_view callsign);

// Blanks removed at both ends.
std::string Trim(std::string_view text);

}  // namespace pellwin
