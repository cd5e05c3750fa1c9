#include "receiver/table/flight_table.h"

#include <cstdio>

#include "receiver/decoder/sbs_lines.h"

namespace pellwin {

namespace {
constexpr std::uint32_t kNoAddress = 0xFFFFFFFF;

// Lowers one CPR age; when it reaches 0 the stored latitude of that format is withdrawn.
void Age(int& age, int& cprlat) {
  if (age > -1) {
    --age;
    if (age == 0) cprlat = kUnknown;
  }
}
}  // namespace

FlightTable::FlightTable(OutputSinks& sinks, const Clock& clock)
    : sinks_(sinks),
      clock_(clock),
      entries_(new TFlight[kSize]),
      addresses_(new std::uint32_t[kSize]) {
  for (int i = 0; i < kSize; ++i) addresses_[static_cast<std::size_t>(i)] = kNoAddress;
}

void FlightTable::SendSta(const std::string& icao, const char* status) {
  if (sinks_.AnySbsClient()) sinks_.SendToSbsClients(StaLine(icao, SbsDateTime(clock_), status));
}

bool FlightTable::FindFlightByIcao(std::uint32_t address, int& index, int highest, int life) {
  bool unconfirmed = false;
  const int last = std::min(highest, kSize - 1);
  for (int i = 0; i <= last; ++i) {
    if (addresses_[static_cast<std::size_t>(i)] != address) continue;
    TFlight& f = entries_[static_cast<std::size_t>(i)];
    index = i;
    f.life = life;
    if (f.valid) return true;
    f.cprevenlat = kUnknown;
    f.cproddlat = kUnknown;
    f.lat = kUnknownPos;
    SendSta(f.icao, "OK");
    unconfirmed = true;
  }
  return unconfirmed;
}

int FlightTable::NewFlight(int& highest, int life) {
  int index = -1;
  for (int i = 0; i < kSize; ++i) {
    if (!entries_[static_cast<std::size_t>(i)].valid) {
      index = i;
      break;
    }
  }
  if (index < 0) return -1;
  if (index > highest) highest = index;

  TFlight& f = entries_[static_cast<std::size_t>(index)];
  const bool wasValid = f.wasvalid;
  std::string oldIcao = std::move(f.icao);
  // Nothing of the previous aircraft survives; the caller writes the new address.
  f = TFlight{};
  f.life = life;
  f.icao = oldIcao;
  if (wasValid && !oldIcao.empty()) SendSta(oldIcao, "AD");
  return index;
}

int FlightTable::HighestUsedEntry() const {
  for (int i = kSize - 1; i >= 0; --i) {
    if (entries_[static_cast<std::size_t>(i)].valid) return i;
  }
  return 0;
}

void FlightTable::SetAddress(int index, std::uint32_t address) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06X", address & 0xFFFFFF);
  entries_[static_cast<std::size_t>(index)].icao = hex;
  addresses_[static_cast<std::size_t>(index)] = address & 0xFFFFFF;
}

void FlightTable::Clear() {
  std::lock_guard lock(mutex_);
  // An entry is only ever written after it was given an address.
  for (int i = 0; i < kSize; ++i) {
    if (addresses_[static_cast<std::size_t>(i)] == kNoAddress) continue;
    entries_[static_cast<std::size_t>(i)] = TFlight{};
    addresses_[static_cast<std::size_t>(i)] = kNoAddress;
  }
  highest_ = 0;
}

void FlightTable::AgeFlightTable() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kSize; ++i) {
    TFlight& f = entries_[static_cast<std::size_t>(i)];
    if (!f.valid) continue;
    if (--f.life < 0) {
      f.valid = false;
      SendSta(f.icao, "RM");
    }
    Age(f.evenage, f.cprevenlat);
    Age(f.oddage, f.cproddlat);
    // Surface halves age too: a half kept for good would pair with the first
    // frame after a gap (a flight between two ground movements) and give a
    // place the aircraft has left, and its list mark would outlive take-off.
    Age(f.sfcevenage, f.sfcevenlat);
    Age(f.sfcoddage, f.sfcoddlat);
  }
}

}  // namespace pellwin
