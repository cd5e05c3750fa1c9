#include "receiver/demod/modeac_demod.h"

#include <algorithm>
#include <bit>

#include "receiver/decoder/mode_s_codes.h"

namespace pellwin {

namespace {

// Offsets 1..41 that are not a multiple of 3: between the pulse slots.
constexpr std::array<int, 28> kGapOffsets = {1,  2,  4,  5,  7,  8,  10, 11, 13, 14, 16, 17, 19, 20,
                                             22, 23, 25, 26, 28, 29, 31, 32, 34, 35, 37, 38, 40, 41};

constexpr int kF2 = 42;
constexpr int kX = 21;

int Code(int a, int b, int c, int d) { return a * 1000 + b * 100 + c * 10 + d; }

// No pulse, or a single one: no code worth reporting.
bool AtMostOnePulse(int a, int b, int c, int d) {
  const int pulses = std::popcount(static_cast<unsigned>(a)) + std::popcount(static_cast<unsigned>(b)) +
                     std::popcount(static_cast<unsigned>(c)) + std::popcount(static_cast<unsigned>(d));
  return pulses <= 1;
}

// value / divisor rounded to the nearest integer, halves to even (value >= 0).
int DivideRoundEven(int value, int divisor) {
  int q = value / divisor;
  const int r2 = 2 * (value % divisor);
  if (r2 > divisor || (r2 == divisor && (q & 1) != 0)) ++q;
  return q;
}

// Pulse threshold of the code pulses.
int LowThreshold(const std::uint16_t* m, int i, int level, const ModeACOptions& options) {
  if (options.relativeFraming) return (level + options.threshold) / 2;
  // Round(level * f) with f 0.5, 0.25 or 0.1 by the strength of F1.
  const int divisor = m[i] < 50 ? 2 : (m[i] < 100 ? 4 : 10);
  return DivideRoundEven(level, divisor);
}

int Group(const std::uint16_t* m, int i, int offset4, int offset2, int offset1, int low) {
  constexpr int kHigh = 255;  // a clipped sample counts as no pulse
  return 4 * PulsePresent(m[i + offset4], kHigh, low) + 2 * PulsePresent(m[i + offset2], kHigh, low) +
         PulsePresent(m[i + offset1], kHigh, low);
}

}  // namespace

ModeACTables::ModeACTables() { BuildModeCTable(flightLevel); }

void BuildModeCTable(std::array<std::int32_t, kModeACCodes>& flightLevel) {
  flightLevel.fill(0);
  for (int a = 0; a < 8; ++a) {
    for (int b = 0; b < 8; ++b) {
      for (int c = 0; c < 8; ++c) {
        for (int d = 0; d < 8; ++d) {
          int altitude = ModeACAltitude(a, b, c, d);
          if (altitude < -100 || altitude > 49'000) altitude = -999;
          // Truncating division: -999 gives -9, the mark of "no altitude".
          flightLevel[static_cast<std::size_t>(Code(a, b, c, d))] = (altitude + 50) / 100;
        }
      }
    }
  }
}

int ModeACThreshold(int noise) {
  // noise * 1.44 never ends in exactly .5, so this is the nearest integer.
  return (noise * 144 + 50) / 100;
}

int ModeACAltitude(int a, int b, int c, int d) {
  return GillhamToAltitude(ReverseBits3(a), ReverseBits3(b), ReverseBits3(c), ReverseBits3(d));
}

int ModeACFlightLevel(int altitude) {
  if (altitude <= -100 || altitude >= 49'000) return kNoFlightLevel;
  return (altitude + 50) / 100;
}

bool ModeACFraming(const std::uint16_t* m, int threshold, int& i) {
  const int t = threshold;
  if (!(m[i] > t && m[i + kX] < t && m[i + kF2] > t && m[i + kF2 - 1] < m[i + kF2])) return false;
  if (m[i] < m[i + 1]) ++i;
  for (int offset : kGapOffsets) {
    if (m[i + offset] >= t) return false;
  }
  return true;
}

bool ModeACFramingRelative(const std::uint16_t* m, int& threshold, int& i) {
  const int t3 = (m[i] + m[i + kF2]) / 3;
  // Unlike the standard test, nothing gates the move here, so the sample
  // before every F1 moves on to F1 and fails; keeping that move would step
  // over F1. A failed test therefore leaves i where it was.
  const int at = m[i] < m[i + 1] ? i + 1 : i;
  // F1 must stand above the limit too: otherwise a quiet sample 42 before a
  // strong F1 passes as a reply of its own, and the skip that follows jumps
  // over the real one.
  if (m[at] <= t3) return false;
  int largest = 0;
  for (int offset : kGapOffsets) {
    const int v = m[at + offset];
    if (v >= t3) return false;
    largest = std::max(largest, v);
  }
  if (!(m[at + kF2] > m[at + kF2 - 1] && m[at + kF2] > m[at + kF2 - 2])) return false;
  threshold = largest;
  i = at;
  return true;
}

int SearchModeAC(const std::uint16_t* m, int n, const ModeACOptions& given, ModeACTables& tables,
                 ModeACHandler& handler) {
  ModeACOptions options = given;
  const int end = n - kModeACSearchMargin;
  int reported = 0;
  int i = 0;
  while (i < end) {
    const bool framed = options.relativeFraming ? ModeACFramingRelative(m, options.threshold, i)
                                                : ModeACFraming(m, options.threshold, i);
    if (!framed) {
      ++i;
      continue;
    }
    int level = (m[i] + m[i + kF2]) / 2;
    const int low = LowThreshold(m, i, level, options);
    if (level == 26) level = 27;  // never the Beast frame marker
    const int a = Group(m, i, 18, 12, 6, low);
    const int b = Group(m, i, 36, 30, 24, low);
    const int c = Group(m, i, 15, 9, 3, low);
    const int d = Group(m, i, 39, 33, 27, low);
    if (!AtMostOnePulse(a, b, c, d)) {
      std::int32_t& seen = tables.sightings[static_cast<std::size_t>(Code(a, b, c, d))];
      seen += 1;
      // A code is reported from its second sighting on.
      if (seen > 1) {
        handler.ModeACReply(i, a, b, c, d, level, ModeACFlightLevel(ModeACAltitude(a, b, c, d)));
        ++reported;
      }
    }
    i += kModeACSkip;
  }
  return reported;
}

}  // namespace pellwin
