/*
 * Turns a clicked pixel into a decoded reply by testing up to three start samples and taking the
 * first that is framed. TryAt gathers the samples, weighs them into one level per pulse slot, and
 * compares these levels with the squelch to get framing and four octal digits. ReadModeAC then
 * formats the digits as the Mode A code and passes them to ModeACAltitude for the Mode C text.
 */
#include "receiver/explorer/modeac_readout.h"

#include <array>
#include <cstdio>

#include "receiver/demod/modeac_demod.h"

namespace pellwin {

namespace {

// The last slot starts at sample 41 and also reads 42, so samples 0 to 42 are needed.
constexpr int kReadSamples = 43;

// Pulse slot: the two samples around it and their weights (in eighths).
struct Slot {
  // The second sample is first + 1. Each pair of weights adds up to 8, which keeps the slot level
  // on the scale of the samples and comparable with the squelch.
  int first;
  int weightFirst;
  int weightSecond;
};
// F1, C1, A1, C2, A2, C4, A4, X, B1, D1, B2, D2, B4, D4, F2.
constexpr std::array<Slot, 15> kSlots = {{{0, 7, 1},
                                          {2, 2, 6},
                                          {5, 2, 6},
                                          {8, 2, 6},
                                          {11, 2, 6},
                                          {14, 2, 6},
                                          {17, 2, 6},
                                          {20, 2, 6},
                                          {23, 6, 2},
                                          {26, 6, 2},
                                          {29, 6, 2},
                                          {32, 6, 2},
                                          {35, 6, 2},
                                          {38, 6, 2},
                                          {41, 6, 2}}};
// These values index the slot levels, so their order must match kSlots.
enum SlotName { F1, C1, A1, C2, A2, C4, A4, X, B1, D1, B2, D2, B4, D4, F2 };

struct Try {
  bool framed = false;
  int a = 0, b = 0, c = 0, d = 0;
};

Try TryAt(PageSamples samples, long firstSample, int squelch) {
  std::array<int, kReadSamples> s{};
  for (int k = 0; k < kReadSamples; ++k) s[static_cast<std::size_t>(k)] = samples.at(firstSample + k);
  std::array<int, 15> v{};
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    const Slot& slot = kSlots[i];
    // Samples 40 and 80 with weights 2 and 6 give (80 + 480) / 8 = 70.
    v[i] = (slot.weightFirst * s[static_cast<std::size_t>(slot.first)] +
            slot.weightSecond * s[static_cast<std::size_t>(slot.first + 1)]) /
           8;
  }
  Try t;
  // A level equal to the squelch is enough for a framing pulse and is still allowed in X, but the
  // data bits below need a level above it. The digits are filled in even when framing fails, so
  // callers must check framed first.
  t.framed = v[F1] >= squelch && v[F2] >= squelch && v[X] <= squelch;
  auto bit = [&](SlotName n, int weight) { return squelch < v[n] ? weight : 0; };
  t.a = bit(A4, 4) + bit(A2, 2) + bit(A1, 1);
  t.b = bit(B4, 4) + bit(B2, 2) + bit(B1, 1);
  t.c = bit(C4, 4) + bit(C2, 2) + bit(C1, 1);
  t.d = bit(D4, 4) + bit(D2, 2) + bit(D1, 1);
  return t;
}

std::string FlightLevelText(int altitude) {
  if (altitude < -99 || altitude > 48'999) return "Mode C: ---";
  char text[16];
  // Rounds to the nearest hundred: 35060 gives (35060 + 50) / 100 = 351. Values from -99 to -1
  // come out as 000.
  std::snprintf(text, sizeof text, "%03d", (altitude + 50) / 100);
  return std::string("Mode C: FL") + text;
}

}  // namespace

ModeACReading ReadModeAC(PageSamples samples, int row, int x, int squelch) {
  ModeACReading reading;
  reading.modeA = "Mode A:";
  reading.modeC = "Mode C:";
  const int columns[3] = {x, x + 2, x - 2};
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Column c reads sample c div 2 of the row, past its ends into the
    // neighbouring rows (the page is one stream).
    const int c = columns[attempt];
    // Negative columns need rounding down: -1 and -2 both give sample -1, the last one of the row
    // above, where plain division would turn -1 into 0. Before the start of the page, at()
    // supplies zeros.
    const long first = static_cast<long>(row) * kRowSamples + (c >= 0 ? c / 2 : -((1 - c) / 2));
    const Try t = TryAt(samples, first, squelch);
    if (!t.framed) continue;
    reading.found = true;
    reading.tries = attempt + 1;
    reading.code = t.a * 1000 + t.b * 100 + t.c * 10 + t.d;
    char code[8];
    std::snprintf(code, sizeof code, "%04d", reading.code);
    reading.codeText = code;
    reading.modeA = std::string("Mode A: ") + code;
    reading.modeC = FlightLevelText(ModeACAltitude(t.a, t.b, t.c, t.d));
    return reading;
  }
  return reading;
}

}  // namespace pellwin
