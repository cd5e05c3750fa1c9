/*
 * Lowers six marks by one per call, leaving zero and the negative kUnknown sentinel as they are.
 */
#include "receiver/decoder/aircraft.h"

namespace pellwin {

namespace {
void CountDown(int& mark) {
  if (mark > 0) --mark;
}
}  // namespace

void CountDownMarks(TFlight& f) {
  CountDown(f.alertmark);
  CountDown(f.emergmark);
  CountDown(f.acasmark);
  CountDown(f.intentmark);
  CountDown(f.spimark);
  CountDown(f.posmark);
}

}  // namespace pellwin
