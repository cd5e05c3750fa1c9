#pragma once
// The calls the traffic core makes into the windows and tools around it: the
// aircraft database, the two radar windows, the flight lists, the alert list
// and the feed's data LED. Each has a null implementation that does nothing,
// so the core runs (and is tested) before or without those parts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "traffic/core/colour_tables.h"

namespace torvask {

// One row of the aircraft database: a found flag and 49 column texts.
// `columns` is empty until a row is stored (every aircraft record embeds
// one, so the empty form keeps the table small); column() reads an absent
// column as an empty text.
struct TSQLAircraft {
  static constexpr int kColumns = 49;
  bool found = false;
  std::vector<std::string> columns;  // empty, or kColumns texts

  const std::string& column(int i) const {
    static const std::string empty;
    return i >= 0 && static_cast<std::size_t>(i) < columns.size()
               ? columns[static_cast<std::size_t>(i)]
               : empty;
  }
  std::string& setColumn(int i) {
    if (columns.size() < kColumns) columns.resize(kColumns);
    return columns.at(static_cast<std::size_t>(i));
  }
};

// What the database look-up of a new aircraft gives back.
struct TAircraftIdent {
  bool found = false;
  std::int64_t id = -1;
  std::string registration;  // at most 20
  std::string actype;        // at most 10
};

class AircraftDatabase {
 public:
  virtual ~AircraftDatabase() = default;
  // The database session is open (`sqlactive`).
  virtual bool sqlActive() const { return false; }
  // "yyyy-mm-dd hh:nn:ss.zzz" of now, UTC.
  virtual std::string SqlTimestamp() { return {}; }
  // True when a row was found or appended; ident then holds it.
  virtual bool LookupOrCreateAircraft(const std::string& /*hex*/, const std::string& /*timestamp*/,
                                      const std::string& /*country*/, TAircraftIdent& /*ident*/,
                                      bool& /*newRow*/) {
    return false;
  }
  // The last LookupOrCreateAircraft gave false without asking the file to
  // the end: the tick had no time left for it, or the file was locked. The
  // aircraft is looked up again at a later tick.
  virtual bool lastLookupSkipped() const { return false; }
  // A feed tick begins: the look-ups of its merges share one time budget.
  virtual void FeedTickStarted() {}
};

class FlightTable;

// The per-window state of the two radar windows (tag 1 and 2) that the core
// writes, and their frame. Indexes are those of the aircraft table. Every
// call is required: a class that stands between the core and the windows
// must pass each one on, or it does not compile.
class RadarHooks {
 public:
  virtual ~RadarHooks() = default;
  virtual bool windowVisible(int tag) const = 0;
  // Entry `index` of RasterValid := false in both windows.
  virtual void clearRaster(int index) = 0;
  // FollowedFlight := -1 in both windows.
  virtual void clearFollowed() = 0;
  // PickedFlight2, FollowedFlight and PickedFlight that equal index become -1
  // in both windows, and its RasterValid entry false.
  virtual void flightDropped(int index) = 0;
  virtual void setUserColored(int index, bool colored) = 0;
  // One window's list colour of an entry (its FlightColor) and its
  // user-colour mark, as the flight-list pass works them out per window.
  virtual void setFlightColour(int tag, int index, const ColorTriple& colour) = 0;
  virtual void setWindowUserColored(int tag, int index, bool colored) = 0;
  virtual int labelPosSource(int tag, int index) const = 0;
  virtual void setLabelPosSource(int tag, int index, int source) = 0;
  // LabelPos := LabelPosOfTrack(track), which also sets LabelPosSource.
  virtual void placeLabelByTrack(int tag, int index, const std::string& track) = 0;
  // Range and bearing of the flight from the window's ring centre.
  virtual void fromRadar(int index, int tag, float lat, float lon, float ringLat,
                         float ringLon) = 0;
  // PickedFlight := index in both windows.
  virtual void setPickedFlight(int index) = 0;
  virtual void drawScene(int tag, const FlightTable& table) = 0;
  // The data LED of both windows, and the one-shot timer that puts it out.
  virtual void setDataLed(bool on) = 0;
  virtual void armLedTimer() = 0;
};

// No radar windows at all: the traffic core on its own (its tests, the
// benchmarks), where nothing shows the table. Fakes derive from it and
// override what they look at.
class NoRadarWindows : public RadarHooks {
 public:
  bool windowVisible(int) const override { return false; }
  void clearRaster(int) override {}
  void clearFollowed() override {}
  void flightDropped(int) override {}
  void setUserColored(int, bool) override {}
  void setFlightColour(int, int, const ColorTriple&) override {}
  void setWindowUserColored(int, int, bool) override {}
  int labelPosSource(int, int) const override { return 0; }
  void setLabelPosSource(int, int, int) override {}
  void placeLabelByTrack(int, int, const std::string&) override {}
  void fromRadar(int, int, float, float, float, float) override {}
  void setPickedFlight(int) override {}
  void drawScene(int, const FlightTable&) override {}
  void setDataLed(bool) override {}
  void armLedTimer() override {}
};

// The flight-list pass of each tick (no-position list, console lists, log).
// The default runs only the ageing of aircraft without position that the
// pass owes the table, so entries without position still age and free up.
class FlightLists {
 public:
  virtual ~FlightLists() = default;
  virtual void UpdateFlightLists(FlightTable& table, TDateTime now, TDateTime uinactive,
                                 TDateTime udrop);
};

// The alert manager's list: one line per alert, pattern before the first ":".
class AlertList {
 public:
  virtual ~AlertList() = default;
  virtual int count() const { return 0; }
  virtual std::string line(int /*k*/) const { return {}; }
  virtual bool checked(int /*k*/) const { return false; }
  virtual void setChecked(int /*k*/, bool /*on*/) {}
  virtual bool exactSyntax() const { return false; }  // cbexactsyntax
  virtual bool makePicked() const { return false; }   // cbmodes
  virtual bool firstOnly() const { return false; }    // cbfirstoccur
};

// Shared do-nothing instances.
AircraftDatabase& NullAircraftDatabase();
RadarHooks& NullRadarHooks();
FlightLists& DefaultFlightLists();
AlertList& NullAlertList();

}  // namespace torvask
