#pragma once
// The code tables of Mode-S fields: altitude codes (25-ft and Gillham),
// identity codes, 6-bit characters, velocity to track.
#include <cstdint>
#include <string>

namespace pellwin {

struct TFlight;

inline constexpr int kInvalidGillham = -9999;

// 8-bit Gray code to binary.
int GrayToBinary(int gray);
// Gillham code groups a, b, c, d (digits 0..7, the group's pulse 1 in the
// highest bit) to feet; -9999 for an invalid code.
int GillhamToAltitude(int a, int b, int c, int d);
// The 13-bit altitude code of replies (width 13, with M bit) or the 12-bit
// code of extended squitters (width 12) to feet; -999 for code 0 and -9999
// for an invalid Gillham code. Writes the entry's gillham and (width 13) metric.
int AltitudeCode(int code, int width, TFlight& f);
// 13-bit identity code to its four octal digits.
std::string SquawkFromId(int code);
// One 6-bit character of an identification.
char CallsignChar(int code);
// The 8 characters of an identification in bytes 5-10 of a frame.
std::string EsIdentText(const std::uint8_t* frame);
// Track in degrees from the velocity components; -999 when both are unknown (-1).
int TrackFromVelocity(int ns, int ew, int nsdir, int ewdir);

}  // namespace pellwin
