#pragma once
// The Mode-S search over a magnitude page: preamble test, signal level, bit
// slicing of 112 bits and the downlink-format filter. Every sliced frame of a
// handled format goes to a handler (in the program: the frame entry, which
// checks the parity, ties the frame to its aircraft, files it and sends it on).
// No error correction: a frame is taken as sliced.
//
// The page must hold values 0..255 (the noise estimate clips it) and n values
// with n >= 240; nothing is allocated during a search.
#include <cstdint>

namespace pellwin {

inline constexpr int kPreambleSamples = 16;
inline constexpr int kModeSBits = 112;
inline constexpr int kModeSSearchMargin = 224;  // positions searched: i < n - 224
inline constexpr int kSkipAfterSlice = 225;     // from a sliced preamble to the next search position

// Receives each sliced frame: 14 bytes (a 56-bit frame in the first 7), the
// page index of its first data sample, and its level (0..255, never 26).
class ModeSHandler {
 public:
  virtual ~ModeSHandler() = default;
  virtual void ModeSFrame(const std::uint8_t* frame, int sampleIndex, int level) = 0;
};

// The downlink formats the receiver handles: 0, 4, 5, 11 and 16 to 21.
inline constexpr bool HandledDownlinkFormat(int df) {
  constexpr std::uint32_t kMask = (1u << 0) | (1u << 4) | (1u << 5) | (1u << 11) | (0x3Fu << 16);
  return df >= 0 && df < 32 && ((kMask >> df) & 1u) != 0;
}

// 1 when the first half-bit sample is strictly greater than the second.
inline int BitValue(std::uint16_t first, std::uint16_t second) { return first > second ? 1 : 0; }

// Preamble test at page index i: m[i..i+15] against high pulses at offsets 0,
// 2, 7 and 9 and low samples elsewhere. Walked in order with the minimum of
// the highs (from 255) and the maximum of the lows (from 0); fails as soon as
// they are less than 2 apart.
bool CheckPreamble(const std::uint16_t* page, int i);

// First index j in [from, end) at which CheckPreamble passes, else end. The
// same answer as calling CheckPreamble at each index, sixteen at a time.
// Reads page[from .. end + 30].
int NextPreamble(const std::uint16_t* page, int from, int end);

// Slices 112 bits from the 224 samples at data[0..223], most significant bit
// first, into frame[0..13].
void SliceFrame(const std::uint16_t* data, std::uint8_t* frame);

// Searches page[0..n-1]; returns how many frames went to the handler. After
// each sliced preamble the search goes on 225 samples after its start, whatever
// became of the frame.
int SearchModeS(const std::uint16_t* page, int n, ModeSHandler& handler);

// The same search over a page that is filled front to back: each Advance
// searches as far as the samples ready so far allow, and once the whole page
// is ready the handler has had the frames SearchModeS gives, in its order.
class ModeSSearch {
 public:
  ModeSSearch(const std::uint16_t* page, int n, ModeSHandler& handler);
  // page[0..ready-1] holds its final values; ready only grows, up to n.
  void Advance(int ready);
  int handed() const { return handed_; }

 private:
  const std::uint16_t* page_;
  int n_;
  int end_;  // positions searched: i < n - 224
  ModeSHandler& handler_;
  int next_ = 0;  // the next position to search
  int handed_ = 0;
};

}  // namespace pellwin
