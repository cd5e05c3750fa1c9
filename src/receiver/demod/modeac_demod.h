#pragma once
// The Mode A/C search over a magnitude page sampled at 2,068,965 samples a
// second, so that the 1.45 us pulse spacing is exactly 3 samples: framing
// pulses F1 and F2 42 samples apart, code pulses at every third sample between
// them. Single-pulse codes and codes seen only once are dropped; every other
// reply goes to a handler with its code, level and flight level.
//
// The page must hold values 0..255 and one readable sample after its last
// (MagnitudePage keeps a zero there): the framing test at the last position
// may move one sample on and then read the sample 42 further.
#include <array>
#include <cstdint>

namespace pellwin {

inline constexpr int kModeACCodes = 7778;      // codes 0000..7777 read as decimal numbers
inline constexpr int kModeACSearchMargin = 42; // positions searched: i < n - 42
inline constexpr int kModeACSkip = 45;         // from a framed reply to the next search position
inline constexpr int kNoFlightLevel = -1;

// Tables shared by both tuners, indexed by A*1000 + B*100 + C*10 + D.
struct ModeACTables {
  ModeACTables();
  // Replies counted per code; the statistics timer lists and decays them.
  std::array<std::int32_t, kModeACCodes> sightings{};
  // Flight level of each code (-9 for a code that is no altitude), built once.
  std::array<std::int32_t, kModeACCodes> flightLevel{};
};

// Fills the flight-level table: for each code the Gillham altitude of its
// groups, -999 outside -100..49,000 ft, then (altitude + 50) div 100.
void BuildModeCTable(std::array<std::int32_t, kModeACCodes>& flightLevel);

// Bits 0 and 2 of a code digit exchanged: the search reads each group as
// 4*X4 + 2*X2 + X1, the altitude code wants X1 in the top bit.
inline constexpr int ReverseBits3(int digit) { return ((digit & 1) << 2) | (digit & 2) | ((digit >> 2) & 1); }
// low < sample < high, both strict.
inline constexpr bool PulsePresent(int sample, int high, int low) { return low < sample && sample < high; }

// Threshold of a run: Round(noise * 1.44).
int ModeACThreshold(int noise);
// Feet of a code given as the search reads it, or -9999 for an invalid code.
int ModeACAltitude(int a, int b, int c, int d);
// Flight level of a reply, kNoFlightLevel unless -100 < altitude < 49,000.
int ModeACFlightLevel(int altitude);

// Framing test at i against the threshold, all comparisons strict: F1 above
// it, the X position below, F2 above it and above the sample before it. When
// F1 peaks one sample later, i moves on by one; then the 28 samples between
// the pulse slots must be below the threshold. i stays moved on failure.
bool ModeACFraming(const std::uint16_t* page, int threshold, int& i);
// The relative variant, against a third of F1 + F2 (from the unmoved i): F1
// (after the move) must be above it and every gap sample below it, and F2
// must rise over the two samples before it. On success i may have moved on
// by one and the threshold becomes the largest gap sample; on failure i stays.
bool ModeACFramingRelative(const std::uint16_t* page, int& threshold, int& i);

// Receives each reported reply: the page index of F1, the code groups (0..7),
// the level (0..255, never 26) and the flight level or kNoFlightLevel.
class ModeACHandler {
 public:
  virtual ~ModeACHandler() = default;
  virtual void ModeACReply(int sampleIndex, int a, int b, int c, int d, int level, int flightLevel) = 0;
};

struct ModeACOptions {
  int threshold = 0;          // ModeACThreshold of the run's noise
  bool relativeFraming = false;  // the "newp" switch
};

// Searches page[0..n-1]; counts sightings in tables and returns how many
// replies went to the handler.
int SearchModeAC(const std::uint16_t* page, int n, const ModeACOptions& options, ModeACTables& tables,
                 ModeACHandler& handler);

}  // namespace pellwin
