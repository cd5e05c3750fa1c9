#pragma once
// Small label helpers of the line parser: altitude, wind and temperature
// labels, category symbols and the fixed-width texts of single fields.
#include <cstdint>
#include <string>
#include <string_view>

namespace torvask {

// First character of a text, '0' for the empty text.
inline char FirstCharOr0(std::string_view text) { return text.empty() ? '0' : text.front(); }
// A text beginning with "-" stays; any other gets "+" in front.
std::string SignedText(std::string_view text);
// Label symbol of an emitter category ("A1" -> " ,"); empty for any other.
std::string_view CategorySymbol(std::string_view category);
// Integrity class of the NIC field: "VLO", "LO", "MID", "HI", "XXX" or empty.
std::string_view NicClass(std::string_view field);
// A 1- or 2-character text with leading zeros to 3 characters; others unchanged.
std::string ZeroPad3(std::string_view text);
// Roll or turn-rate text: N ">" for 2..limit, "<" and the size for -limit..-2, else "=".
std::string BankText(std::string_view field, int limit);

// The received altitude in feet as hundreds of feet, rounded to the nearest
// (halves to even); -9 (unknown) when there is none. The trails, separation
// circles and predicted levels work in these units.
std::int32_t AltitudeHundreds(std::string_view feet);

// "F350", "A027", "G000" or "G---" for an altitude in feet; empty when a text is missing.
std::string AltitudeLabel(std::string_view alt, std::string_view qnh, std::string_view ta,
                          std::string_view ground);
// Wind from heading, track, ground speed and true air speed: "270+25"; empty when
// the values do not fit together.
std::string WindLabel(std::string_view heading, std::string_view track, std::string_view gs,
                      std::string_view tas);
// Outside air temperature from true air speed and Mach in thousandths: "-54C".
std::string TemperatureLabel(std::string_view tas, std::string_view mach);

}  // namespace torvask
