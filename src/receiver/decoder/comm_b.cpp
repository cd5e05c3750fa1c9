// Comm-B replies (DF20, DF21): which register the MB field holds, and its values.
#include <cmath>
#include <cstdlib>

#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/frame_bits.h"
#include "receiver/decoder/message_decoder.h"
#include "receiver/decoder/mode_s_codes.h"

namespace pellwin {

namespace {

int Mb(const std::uint8_t* frame, int first, int last) { return static_cast<int>(MeBits(frame, first, last)); }
bool MbBit(const std::uint8_t* frame, int bit) { return MeBit(frame, bit); }
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// A sign bit followed by a magnitude field of the given width, as two's complement.
int Signed(const std::uint8_t* frame, int signBit, int first, int last) {
  const int raw = Mb(frame, first, last);
  // With a 9-bit magnitude of 511 and the sign bit set this gives 511 - 512 = -1.
  return MbBit(frame, signBit) ? raw - (1 << (last - first + 1)) : raw;
}

}  // namespace

int InferBds(const std::uint8_t* frame) {
  // This test must precede the one on bit 1: 0x20 has its top bit clear and would be turned away
  // there. The later registers carry no number of their own and are told by status bits, so the
  // first match wins.
  if (Mb(frame, 1, 8) == 0x20) return 0x20;
  if (!MbBit(frame, 1)) return 0;
  if (MbBit(frame, 27) && !MbBit(frame, 40) && Mb(frame, 41, 47) == 0 && Mb(frame, 52, 53) == 0) return 0x40;
  if (MbBit(frame, 12) && MbBit(frame, 24) && MbBit(frame, 35) && MbBit(frame, 46)) return 0x50;
  if (MbBit(frame, 13) && MbBit(frame, 24)) return 0x60;
  return 0;
}

void DecodeBds20(const std::uint8_t* frame, TFlight& f) { f.callsign = EsIdentText(frame); }

void DecodeBds40(const std::uint8_t* frame, TFlight& f) {
  // Steps of 16 ft turned into hundreds of feet: raw 2188 is 35008 ft and gives 350.
  const int fl = Round(Mb(frame, 2, 13) * 16 / 100.0);
  const int hpa = Round(Mb(frame, 28, 39) / 10.0 + 800);
  // Values out of range suggest that the register was inferred wrongly, so the entry is left
  // untouched.
  if (fl > 430 || hpa <= 960 || hpa >= 1070) return;
  f.selalt = fl;
  f.baro = hpa;
  f.modebits = 0;
  if (MbBit(frame, 48)) {
    f.modebits = (MbBit(frame, 49) ? 1 : 0) + (MbBit(frame, 50) ? 2 : 0) + (MbBit(frame, 51) ? 4 : 0);
  }
}

void DecodeBds50(const std::uint8_t* frame, TFlight& f) {
  const int roll = Round(Signed(frame, 2, 3, 11) * 45 / 256.0);
  const int gs = Mb(frame, 25, 34) * 2;
  // Held in tenths of a degree per second: raw 32 is 1 degree per second and gives 10.
  const int rate = Round(Signed(frame, 36, 37, 45) * 8 / 256.0 * 10);
  const int tas = Mb(frame, 47, 56) * 2;
  // The ground speed already in the entry vouches for the register: the two must differ by less
  // than 4 knots. Without a known ground speed nothing is taken.
  if (f.gspeed <= kUnknown || std::abs(f.gspeed - gs) >= 4 || tas >= 555) return;
  f.roll = roll;
  f.trackrate = rate;
  f.tas = tas;
}

void DecodeBds60(const std::uint8_t* frame, TFlight& f) {
  // Bit 2 selects the western half: raw 512 is 90 degrees, or 270 with the bit set.
  const int heading = Round(Mb(frame, 3, 12) * 90 / 512.0) + (MbBit(frame, 2) ? 180 : 0);
  const int ias = Mb(frame, 14, 23);
  const int mach = Mb(frame, 25, 34) * 4;
  if (ias <= 115 || ias >= 380 || mach <= 210 || mach >= 880) return;
  f.heading = heading;
  f.ias = ias;
  f.mach = mach;
}

}  // namespace pellwin
