#pragma once
// The lines of the table pages, written field by field straight into the
// page text. Pages 1 and 2 are written from PageRow copies taken under the
// table lock, so the lock is held only for the copy and the formatting runs
// after it is released, on as many threads as ask; page 3 (the raw frames,
// long texts) is written from the table itself, under the lock.
//
// Plain code: no sockets, no windows, no locking of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/decoder/aircraft.h"
#include "receiver/table/flight_table.h"

namespace pellwin {

// What pages 1 and 2 show of one aircraft, under the names of TFlight.
struct PageRow {
  std::string icao, category, callsign, squawk, altlabel;
  double lat = kUnknownPos, lon = kUnknownPos;
  std::int32_t lastupdate = 0;
  int fs = kUnknown, ca = kUnknown, dr = kUnknown, um = kUnknown, nic = kUnknown, nacv = kUnknown;
  int altitude = kUnknownAlt, metric = kUnknown, gillham = kUnknown, gnssdiff = kUnknownAlt;
  int gnssalt = kUnknownAlt, vratesource = kUnknown, vrate = kUnknownAlt, headingstatus = kUnknown;
  int track = kUnknown, heading = kUnknown, airspeedtype = kUnknown, ias = kUnknown, tas = kUnknown;
  int gspeed = kUnknown, mach = kUnknown, roll = kUnknown, trackrate = kUnknown, selalt = kUnknown;
  int baro = kUnknown, modebits = kUnknown, emergmark = kUnknown, emergstate = kUnknown;
  int acasmark = kUnknown, alertmark = kUnknown, spimark = kUnknown, onground = kUnknown;
  int intentmark = kUnknown, supersonic = kUnknown, reserved1 = kUnknown, tflag = kUnknown;
  int ri = kUnknown, bit8 = kUnknown, sl = kUnknown, esdf = kUnknown;
  int bds40seen = 0, bds50seen = 0, bds60seen = 0, tc28seen = 0, tc30seen = 0, tc31seen = 0;
};

void CopyPageRow(const TFlight& f, PageRow& row);

// The rows of the valid entries in index order. Keeps its rows from one
// copy to the next, so a copy reuses their memory.
class PageRows {
 public:
  // The caller holds the table lock.
  void copyFrom(const FlightTable& table);
  const PageRow* begin() const { return rows_.data(); }
  const PageRow* end() const { return rows_.data() + count_; }

 private:
  std::vector<PageRow> rows_;
  std::size_t count_ = 0;
};

// One line of each table page, LF included, appended to out.
void WriteTable1Line(std::string& out, const PageRow& row, std::string_view stationId);
void WriteQbhoj0Line(std::string& out, const PageRow& row, std::string_view stationId);
void WriteTable3Line(std::string& out, const TFlight& f);

// Vertical rate in hundreds of ft/min, appended to out: nothing when
// unknown, else vrate / 100 towards zero, "+" in front above 0.
void WriteVerticalRateHundreds(std::string& out, int vrate);

}  // namespace pellwin
