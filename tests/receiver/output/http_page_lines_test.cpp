/*
 * Compares the two page line writers with a slow reference that joins one string per field. A test
 * fills a TFlight, CopyPageRow takes what the pages need into a PageRow, and the writers compose
 * their lines from that row alone. The reference reads the TFlight directly, so both a field lost
 * in the copy and a field written wrongly show as a difference. A second test checks which table
 * entries become rows and in what order.
 */
#include "receiver/output/http_page_lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "receiver/decoder/receiver_text.h"
#include "receiver/decoder/sbs_lines.h"
#include "receiver/output/http_pages.h"

using namespace pellwin;

namespace {

// The page lines as they were composed before they were written straight
// into the page: one string per field, joined by ":".
class ReferenceLine {
 public:
  ReferenceLine& operator<<(const std::string& field) {
    // Goes by the number of fields, not by the text so far: an empty first field, such as a blank
    // callsign, must still be followed by its colon. Colons inside a field are not escaped.
    if (fields_ > 0) text_ += ':';
    text_ += field;
    ++fields_;
    return *this;
  }
  std::string Text() const { return text_ + "\n"; }

 private:
  std::string text_;
  int fields_ = 0;
};

std::string Head(std::string text, std::size_t count) {
  // Cuts without rounding: -33.123456789 at eight characters becomes -33.1234.
  if (text.size() > count) text.resize(count);
  return text;
}

std::string ReferenceTable1(const TFlight& f, const std::string& station) {
  ReferenceLine line;
  // The empty strings are fields too; they hold their places, since a reader of the line can tell
  // fields apart only by position.
  line << Trim(f.callsign) << "" << "" << f.icao << Head(FloatOrEmpty(f.lat), 8) << Head(FloatOrEmpty(f.lon), 9)
       << f.altlabel << IntOrEmpty(f.track) << IntOrEmpty(f.gspeed) << VerticalRateHundreds(f.vrate)
       << Trim(f.squawk) << "" << station;
  return line.Text();
}

std::string ReferenceQbhoj0(const TFlight& f, const std::string& station) {
  ReferenceLine line;
  // + binds tighter than <<, so the three bds flags form one field without colons between them,
  // and so do the three tc flags. vrate appears twice, as it is and in hundreds; lastupdate is
  // written as a plain number with no empty form.
  line << f.icao << Trim(f.category) << Trim(f.callsign) << IntOrEmpty(f.fs) << IntOrEmpty(f.ca)
       << IntOrEmpty(f.dr) << IntOrEmpty(f.um) << Trim(f.squawk) << Head(FloatOrEmpty(f.lat), 8)
       << Head(FloatOrEmpty(f.lon), 9) << IntOrEmpty(f.nic) << IntOrEmpty(f.nacv) << f.altlabel
       << IntOrEmpty5(f.altitude) << IntOrEmpty(f.metric) << IntOrEmpty(f.gillham) << IntOrEmpty5(f.gnssdiff)
       << IntOrEmpty5(f.gnssalt) << IntOrEmpty(f.vratesource) << IntOrEmpty5(f.vrate)
       << VerticalRateHundreds(f.vrate) << IntOrEmpty(f.headingstatus) << IntOrEmpty(f.track)
       << IntOrEmpty(f.heading) << IntOrEmpty(f.airspeedtype) << IntOrEmpty(f.ias) << IntOrEmpty(f.tas)
       << IntOrEmpty(f.gspeed) << IntOrEmpty(f.mach) << IntOrEmpty(f.nacv) << IntOrEmpty(f.roll)
       << IntOrEmpty(f.trackrate) << IntOrEmpty(f.selalt) << IntOrEmpty(f.baro) << IntOrEmpty(f.modebits)
       << IntOrEmpty(f.emergmark) << IntOrEmpty(f.emergstate) << IntOrEmpty(f.acasmark)
       << IntOrEmpty(f.alertmark) << IntOrEmpty(f.spimark) << IntOrEmpty(f.onground)
       << IntOrEmpty(f.intentmark) << IntOrEmpty(f.supersonic) << IntOrEmpty(f.reserved1)
       << IntOrEmpty(f.tflag) << IntOrEmpty(f.ri) << IntOrEmpty(f.bit8) << IntOrEmpty(f.sl)
       << IntOrEmpty(f.esdf) << IntOrEmpty(f.bds40seen) + IntOrEmpty(f.bds50seen) + IntOrEmpty(f.bds60seen)
       << IntOrEmpty(f.tc31seen) + IntOrEmpty(f.tc30seen) + IntOrEmpty(f.tc28seen)
       << std::to_string(f.lastupdate) << station;
  return line.Text();
}

// Every page field set, each to a value of its own, so a field the row copy
// left out shows as a difference.
void EveryFieldDistinct(TFlight& f) {
  f.category = "A3";
  f.callsign = "BAW123  ";
  f.squawk = "7000";
  f.altlabel = "F350";
  f.lat = 51.4775123456;
  f.lon = -0.461389;
  f.lastupdate = 1'797'000'000;
  int next = 1;
  // The values run 101, 202 and so on up to 4646, so two swapped fields show as well. An integer
  // field added to the pages has to join this list, or the distinct case will not cover it.
  for (int* field : {&f.fs,          &f.ca,         &f.dr,        &f.um,        &f.nic,          &f.nacv,
                     &f.altitude,    &f.metric,     &f.gillham,   &f.gnssdiff,  &f.gnssalt,      &f.vratesource,
                     &f.vrate,       &f.headingstatus, &f.track,  &f.heading,   &f.airspeedtype, &f.ias,
                     &f.tas,         &f.gspeed,     &f.mach,      &f.roll,      &f.trackrate,    &f.selalt,
                     &f.baro,        &f.modebits,   &f.emergmark, &f.emergstate, &f.acasmark,    &f.alertmark,
                     &f.spimark,     &f.onground,   &f.intentmark, &f.supersonic, &f.reserved1,  &f.tflag,
                     &f.ri,          &f.bit8,       &f.sl,        &f.esdf,      &f.bds40seen,    &f.bds50seen,
                     &f.bds60seen,   &f.tc28seen,   &f.tc30seen,  &f.tc31seen}) {
    *field = next++ * 101;
  }
}

// A named change to a flight that has just its address set; the name appears in failure messages.
struct LineCase {
  const char* name;
  std::function<void(TFlight&)> set;
};

const LineCase kLineCases[] = {
    {"only the address", [](TFlight&) {}},
    {"every field distinct", EveryFieldDistinct},
    {"empty and blank texts",
     [](TFlight& f) {
       // Blanks and an empty string have to give the same empty field.
       f.callsign = "        ";
       f.squawk = "";
       f.category = " ";
       f.altlabel = "";
     }},
    {"inner blanks stay", [](TFlight& f) { f.callsign = "  AB C  "; }},
    {"integer sentinels and their neighbours",
     [](TFlight& f) {
       // -999 and -99999 each stand between their two neighbours, so a writer that tests with < or
       // > instead of equality gives a different line.
       f.track = -998;
       f.gspeed = -999;
       f.fs = -1000;
       f.altitude = -99998;
       f.gnssalt = -99999;
       f.gnssdiff = -100000;
       f.vrate = -99998;
     }},
    {"extreme integers",
     [](TFlight& f) {
       // The longest texts an int can have: INT_MIN takes 11 characters with its sign.
       f.track = INT_MAX;
       f.gspeed = INT_MIN;
       f.altitude = INT_MIN;
       f.mach = INT_MAX;
       f.vrate = INT_MIN;
       f.lastupdate = INT32_MIN;
       // These flags are written as ordinary integers, so more than one digit and a sign must pass
       // through the joined field.
       f.bds40seen = 12;
       f.tc28seen = -5000;
     }},
    {"vertical rates round towards zero",
     [](TFlight& f) {
       // -99 / 100 is 0 in integer division, where rounding down would give -1.
       f.vrate = -99;
       f.gnssdiff = -125;
     }},
    {"vertical rate just above zero", [](TFlight& f) { f.vrate = 64; }},
    {"long reals are cut",
     [](TFlight& f) {
       f.lat = -33.123456789;
       f.lon = -122.123456789;
     }},
    {"tiny and huge reals",
     [](TFlight& f) {
       // Magnitudes far from real coordinates, where the number's text takes an unusual shape
       // before it is cut.
       f.lat = 1e-7;
       f.lon = -1e300;
     }},
    {"reals at and beside the sentinel",
     [](TFlight& f) {
       // -998.999999 is a value like others and must not be taken for -999.
       f.lat = -999.0;
       f.lon = -998.999999;
     }},
    {"reals that round up", [](TFlight& f) {
       // The first literal lies closer to 10 than to the next double below and is stored as 10.0;
       // the second is the double just above 0.3.
       f.lat = 9.9999999999999999;
       f.lon = 0.30000000000000004;
     }},
    {"zero and negative zero", [](TFlight& f) {
       // The two compare equal but differ in sign, so a writer may print them differently. Here it
       // has to follow the reference.
       f.lat = 0.0;
       f.lon = -0.0;
     }},
};

TEST(HttpPageLines, AreTheLinesOfTheFieldTexts) {
  // The station is the last field of both lines. An empty one must leave the colon before it, and
  // blanks and colons pass unchanged.
  for (const std::string station : {"STN1", "", "A station id with blanks:and a colon"}) {
    for (const LineCase& c : kLineCases) {
      // A new flight and a new row for each case, so no value carries over from the case before.
      TFlight f;
      f.valid = true;
      f.icao = "4CA123";
      c.set(f);
      PageRow row;
      CopyPageRow(f, row);
      std::string table1;
      WriteTable1Line(table1, row, station);
      std::string qbhoj0;
      WriteQbhoj0Line(qbhoj0, row, station);
      EXPECT_EQ(table1, ReferenceTable1(f, station)) << c.name << ", station \"" << station << "\"";
      EXPECT_EQ(qbhoj0, ReferenceQbhoj0(f, station)) << c.name << ", station \"" << station << "\"";
    }
  }
}

// The rows are copied in index order, only of valid entries, and a copy
// into rows that held a longer table leaves none of the old ones.
TEST(HttpPageLines, RowsFollowTheTable) {
  NullSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 3, 4, 5)};
  FlightTable table{sinks, clock};
  // Filled out of order, so that the order found below can come only from the index.
  for (const int i : {9, 2, 5}) {
    table[i].valid = true;
    table[i].icao = "00000" + std::to_string(i);
  }
  // Has an address but valid is not set, and valid alone decides.
  table[7].icao = "000007";  // not confirmed: never listed
  PageRows rows;
  rows.copyFrom(table);
  std::string addresses;
  for (const PageRow& row : rows) addresses += row.icao + " ";
  EXPECT_EQ(addresses, "000002 000005 000009 ");

  // Three rows shrink to one in the same PageRows; iterating must end after the new count.
  table[5].valid = false;
  table[9].valid = false;
  rows.copyFrom(table);
  addresses.clear();
  for (const PageRow& row : rows) addresses += row.icao + " ";
  EXPECT_EQ(addresses, "000002 ");
}

}  // namespace
