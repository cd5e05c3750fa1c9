#pragma once
// The decode pass of the 2000 ms statistics timer: each valid aircraft's
// filed frames are replayed, newest of each kind, through DecodeAndReport
// (which sends their SBS lines), and the slots are emptied.
#include <functional>

#include "receiver/table/flight_table.h"
#include "receiver/decoder/message_decoder.h"

namespace pellwin {

// When the pass runs: in a tick in which the table was aged, with "List" up,
// tuner A in Mode-S, and the main window shown or an SBS client connected.
// While it is closed the slots keep their newest frames.
struct DecodeGate {
  bool aged = false;
  bool listUp = false;
  bool tunerAModeS = false;
  bool mainVisible = false;
};
bool DecodeGateOpen(const DecodeGate& gate, bool anySbsClient);

// Replays every filled slot of one entry in the fixed order and empties them;
// stamps lastupdate when something was decoded.
void DecodeEntry(TFlight& f, const DecodeEnv& env);

// The pass over the table (call it only while the gate is open). The highest
// used index is recomputed; afterEntry, when given, is called for each valid
// entry right after its replays (the aircraft list builds its line there and
// counts the entry's marks down). Takes the table lock for the whole pass.
void DecodePass(FlightTable& table, const std::function<void(int index, TFlight& f)>& afterEntry = {});

}  // namespace pellwin
