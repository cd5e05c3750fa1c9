#pragma once
// The aircraft's XML record that the Aircraft Details window shows through
// a stylesheet: its database row with the current callsign and squawk, or a
// skeleton when the database has no row. One element a line, lines ended by
// CR LF.
//
// Values are written as XML character data: "&", "<", ">" and '"' escaped,
// Windows-1252 converted to UTF-8 (the documents declare no encoding), and
// control characters dropped, so the document is well-formed whatever the
// database or the feed holds. A clean value is written as it stands.
#include <ostream>
#include <string>
#include <string_view>

#include "traffic/core/traffic_hooks.h"

namespace torvask {

// A Windows-1252 value as escaped UTF-8 character data.
std::string XmlText(std::string_view cp1252);

// The 59 lines of one row's record.
void WriteAircraftXml(std::ostream& out, const TSQLAircraft& row, std::string_view callsign,
                      std::string_view squawk);

// The record of an aircraft without a database row: its address and, in
// `country`, what the caller has for it.
void WriteAircraftSkeleton(std::ostream& out, std::string_view hex, std::string_view country);

}  // namespace torvask
