/*
 * Turns packed bit fields of Mode-S frames into feet, squawk digits, callsign characters and
 * degrees. An altitude takes one of two paths through AltitudeCode: with the Q bit set the other
 * bits are a plain 25-ft count, otherwise the pulses are regrouped into digits for
 * GillhamToAltitude, which relies on GrayToBinary. Nothing is kept between calls except the
 * gillham and metric fields of the entry. Altitudes and tracks that cannot be decoded come back as
 * negative sentinels, so a caller must test for them before calculating.
 */
#include "receiver/decoder/mode_s_codes.h"

#include <cmath>
#include <numbers>

#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/frame_bits.h"

namespace pellwin {

namespace {
int Bit(int code, int mask) { return (code & mask) ? 1 : 0; }
}  // namespace

int GrayToBinary(int gray) {
  int binary = gray & 0x80;
  // Each binary bit is the Gray bit XORed with the binary bit above it, so the loop must run
  // downwards: Gray 110 gives binary 100.
  for (int k = 6; k >= 0; --k) {
    const int g = (gray >> k) & 1;
    const int above = (binary >> (k + 1)) & 1;
    binary |= (g ^ above) << k;
  }
  return binary;
}

int GillhamToAltitude(int a, int b, int c, int d) {
  const int n = GrayToBinary((d * 64 + a * 8 + b) & 255);
  const int base = n * 500;
  const bool odd = (n & 1) != 0;
  // The C group picks the 100-ft step inside a 500-ft band, and its order reverses in every other
  // band so that neighbouring altitudes differ in one pulse. Band 2 ends with c = 4 at 200 ft and
  // band 3 begins with c = 4 at 300 ft.
  switch (c) {
    case 1: return odd ? base - 800 : base - 1200;
    case 2: return base - 1000;
    case 3: return odd ? base - 900 : base - 1100;
    case 4: return odd ? base - 1200 : base - 800;
    case 6: return odd ? base - 1100 : base - 900;
    default: return kInvalidGillham;
  }
}

int AltitudeCode(int code, int width, TFlight& f) {
  if (code == 0) return kUnknown;
  // Bit masks of the pulses, top bit first: C1 A1 C2 A2 C4 A4 [M] B1 Q B2 D2 B4 D4.
  const int top = width == 13 ? 0x1000 : 0x800;
  const int c1 = top, a1 = top >> 1, c2 = top >> 2, a2 = top >> 3, c4 = top >> 4, a4 = top >> 5;
  const int m = width == 13 ? 0x40 : 0;
  const int b1 = 0x20;
  const int q = 0x10, b2 = 0x08, d2 = 0x04, b4 = 0x02, d4 = 0x01;
  if (width == 13) f.metric = Bit(code, m);

  if (code & q) {
    // The remaining 11 bits closed up in order, 25 ft each.
    int n = 0;
    for (int mask = top; mask > 0; mask >>= 1) {
      if (mask == m || mask == q) continue;
      n = (n << 1) | Bit(code, mask);
    }
    f.gillham = 0;
    const int value = n * 25 - 1000;
    // A count of 1560 gives 38000 ft. A count of 0, where only Q (and perhaps M) is set, is taken
    // as no altitude.
    return value == -1000 ? kUnknown : value;
  }
  f.gillham = 1;
  return GillhamToAltitude(Bit(code, a1) * 4 + Bit(code, a2) * 2 + Bit(code, a4),
                           Bit(code, b1) * 4 + Bit(code, b2) * 2 + Bit(code, b4),
                           Bit(code, c1) * 4 + Bit(code, c2) * 2 + Bit(code, c4),
                           Bit(code, d2) * 2 + Bit(code, d4));
}

// Pulse 1 weighs 1 and pulse 4 weighs 4 here, the reverse of the groups built in AltitudeCode.
// Code 0x0AAA gives "7700".
std::string SquawkFromId(int code) {
  // Top bit first: C1 A1 C2 A2 C4 A4 X B1 D1 B2 D2 B4 D4.
  const int a = Bit(code, 0x0800) + 2 * Bit(code, 0x0200) + 4 * Bit(code, 0x0080);
  const int b = Bit(code, 0x0020) + 2 * Bit(code, 0x0008) + 4 * Bit(code, 0x0002);
  const int c = Bit(code, 0x1000) + 2 * Bit(code, 0x0400) + 4 * Bit(code, 0x0100);
  const int d = Bit(code, 0x0010) + 2 * Bit(code, 0x0004) + 4 * Bit(code, 0x0001);
  return {static_cast<char>('0' + a), static_cast<char>('0' + b), static_cast<char>('0' + c),
          static_cast<char>('0' + d)};
}

char CallsignChar(int code) {
  code &= 63;
  if (code == 0 || code == 32) return ' ';
  if (code & 32) {
    const int digit = code & 15;
    if (digit <= 9) return static_cast<char>('0' + digit);
  }
  const int letter = 64 + (code & 31);
  if (letter >= 'A' && letter <= 'Z') return static_cast<char>(letter);
  return ' ';
}

std::string EsIdentText(const std::uint8_t* frame) {
  std::string text(8, ' ');
  for (int i = 0; i < 8; ++i) {
    text[static_cast<std::size_t>(i)] = CallsignChar(static_cast<int>(MeBits(frame, 9 + 6 * i, 14 + 6 * i)));
  }
  return text;
}

int TrackFromVelocity(int ns, int ew, int nsdir, int ewdir) {
  if (ns == -1 && ew == -1) return kUnknown;
  // Keeps the division below away from zero; due east or west follows from the direction flag
  // alone.
  if (ns == 0) return ewdir == 1 ? 270 : 90;
  const double a = std::atan(static_cast<double>(ew) / ns) * 180.0 / std::numbers::pi;
  double track;
  if (nsdir == 1) {
    track = ewdir == 1 ? 180.0 + a : 180.0 - a;
  } else {
    // Track 0 with the west flag set comes out as 360, so the result range is 0 to 360 inclusive.
    track = ewdir == 1 ? 360.0 - a : a;
  }
  return static_cast<int>(std::nearbyint(track));
}

}  // namespace pellwin
