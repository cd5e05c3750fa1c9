/*
 * Feeds the frames stored in each aircraft's slots through the decoder and empties the slots.
 * DecodePass holds the table lock, walks the valid entries up to the highest used index and hands
 * each to DecodeEntry, then to the optional callback.
 */
#include "receiver/table/decode_pass.h"

#include <mutex>

#include "receiver/decoder/receiver_text.h"

namespace pellwin {

namespace {

// Replays a filled slot and empties it; decoding never looks at the slots,
// so emptying each one at once is the same as emptying all at the end.
template <typename Slot>
void Replay(int df, Slot& slot, TFlight& f, const DecodeEnv& env) {
  if (!slot.valid) return;
  DecodeAndReport(df, slot.bytes.data(), f, env);
  slot.valid = false;
}

}  // namespace

// A hidden main window alone does not close the gate: a connected SBS client still needs the
// decoded lines.
bool DecodeGateOpen(const DecodeGate& gate, bool anySbsClient) {
  return gate.aged && gate.listUp && gate.tunerAModeS && (gate.mainVisible || anySbsClient);
}

// decodedflag is cleared first, so a value above 0 at the end comes from this pass; otherwise
// lastupdate keeps its old stamp.
void DecodeEntry(TFlight& f, const DecodeEnv& env) {
  f.decodedflag = 0;
  Replay(0, f.slotdf0, f, env);
  Replay(4, f.slotdf4, f, env);
  Replay(5, f.slotdf5, f, env);
  Replay(11, f.slotdf11, f, env);
  Replay(16, f.slotdf16, f, env);
  for (LongSlot* slot : {&f.slotevenpos, &f.slotoddpos, &f.slotident, &f.slotevensfc, &f.slotoddsfc,
                         &f.slotvelocity, &f.slottc28, &f.slottc30, &f.slottc31}) {
    Replay(17, *slot, f, env);
  }
  for (LongSlot* slot : {&f.slotdf20bds20, &f.slotdf20bds40, &f.slotdf20bds50, &f.slotdf20bds60}) {
    Replay(20, *slot, f, env);
  }
  for (LongSlot* slot : {&f.slotdf21bds20, &f.slotdf21bds40, &f.slotdf21bds50, &f.slotdf21bds60}) {
    Replay(21, *slot, f, env);
  }
  if (f.decodedflag > 0) f.lastupdate = DateTimeToStamp(GetUtcTime(env.clock));
}

void DecodePass(FlightTable& table, const std::function<void(int index, TFlight& f)>& afterEntry) {
  std::lock_guard lock(table.mutex());
  const DecodeEnv env{table.sinks(), table.clock(), table.home, &table.cprRejected};
  const int highest = table.HighestUsedEntry();
  table.highest() = highest;
  for (int i = 0; i <= highest; ++i) {
    TFlight& f = table[i];
    if (!f.valid) continue;
    DecodeEntry(f, env);
    // Runs after the replays so that the callback sees fresh values, and still under the table
    // lock.
    if (afterEntry) afterEntry(i, f);
  }
}

}  // namespace pellwin
