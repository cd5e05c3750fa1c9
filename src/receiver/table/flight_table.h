#pragma once
// The receiver's aircraft table: 2000 TFlight entries, one per aircraft
// address, with confirmation, ageing and reuse.
//
// Threads: the table is changed only on the GUI thread (frame entry, ageing,
// decode pass), always while holding mutex(); the HTTP page builders read it
// on their own threads under the same mutex. The primitives below
// (FindFlightByIcao, NewFlight, HighestUsedEntry, SetAddress) expect the
// caller to hold the lock; AgeFlightTable takes it itself.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/cpr.h"
#include "receiver/decoder/output_sinks.h"

namespace pellwin {

class FlightTable {
 public:
  static constexpr int kSize = 2000;
  static constexpr int kLife = 30;  // ageing ticks after each frame

  FlightTable(OutputSinks& sinks, const Clock& clock);
  FlightTable(const FlightTable&) = delete;
  FlightTable& operator=(const FlightTable&) = delete;

  // The table lock, shared with the HTTP page builders.
  std::mutex& mutex() { return mutex_; }

  TFlight& operator[](int index) { return entries_[static_cast<std::size_t>(index)]; }
  const TFlight& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }

  // Highest used index, raised by NewFlight and recomputed by the decode pass;
  // the frame entry passes it to FindFlightByIcao as the end of the search.
  int& highest() { return highest_; }

  // Looks for the address among entries 0..highest. A valid match returns true
  // at once; an unconfirmed match loses its CPR latitudes and position, sends
  // "STA ... OK" and the walk goes on. index names the (last) match.
  bool FindFlightByIcao(std::uint32_t address, int& index, int highest, int life);
  // Takes the first entry that is not valid, raises highest, resets the entry
  // to unknown (all slots emptied) and, when it had been valid, sends
  // "STA ... AD" for the old address. -1 when all 2000 are valid.
  int NewFlight(int& highest, int life);
  // Highest valid index, 0 when none.
  int HighestUsedEntry() const;
  // Writes the address into the entry (icao text and the look-up key).
  void SetAddress(int index, std::uint32_t address);

  // Empties the table as if new (every entry unknown, no address, highest 0);
  // the home position and the counters stay.
  // Cheaper than a new table, since it only resets the entries in use.
  void Clear();

  // Every 2000 ms: lowers life and the CPR ages of every valid entry; an entry
  // whose life runs out is removed with "STA ... RM". Takes the lock.
  void AgeFlightTable();

  OutputSinks& sinks() { return sinks_; }
  const Clock& clock() const { return clock_; }
  // Home position for the position decoding; set by the GUI thread.
  HomeLocation home;
  // Global positions the decoding refused as implausible since the start
  // (read and written under the lock).
  std::uint64_t cprRejected = 0;

 private:
  void SendSta(const std::string& icao, const char* status);

  OutputSinks& sinks_;
  const Clock& clock_;
  std::mutex mutex_;
  std::unique_ptr<TFlight[]> entries_;
  // The addresses of the entries side by side, so the look-up walk stays in cache.
  std::unique_ptr<std::uint32_t[]> addresses_;
  int highest_ = 0;
};

}  // namespace pellwin
