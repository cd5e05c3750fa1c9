#pragma once
// A synthetic, repeatable traffic scenario for demos and tests: a few dozen
// aircraft around a centre point, climbing out of it, descending into it,
// crossing it at cruise level, flying low and slow, and a few Mode-S-only
// aircraft without position. Everything follows from the seed; the time is
// passed in, so the same seed and the same elapsed time always give the same
// traffic.
//
// Each aircraft flies a straight path across the area at constant ground
// speed and starts over at the beginning of its path when it reaches the end,
// so the traffic never leaves the area however long the demo runs.
//
// A Scenario is immutable after construction: stateAt() and replyBody() may
// be called from any number of threads at once.
#include <cstdint>
#include <string>
#include <vector>

namespace demofeed {

struct ScenarioOptions {
  // The display's default view centre, so a first run shows the traffic
  // spread over radar window 1.
  double centreLat = 53.6;        // degrees, north positive
  double centreLon = 10.0;        // degrees, east positive
  std::uint64_t seed = 1;
  int aircraftCount = 45;
  double radiusNm = 150.0;        // every aircraft stays within this distance of the centre
  std::string stationId = "DEMO";  // last field of every line
  double windFromDeg = 260.0;     // one wind for the whole area, used for heading and air speed
  double windKt = 30.0;
};

enum class FlightKind { cruising, climbing, descending, light, noPosition };

// One aircraft at one moment, in the units the feed line carries.
struct AircraftState {
  int index = 0;                  // position in the scenario (and in the reply)
  FlightKind kind = FlightKind::cruising;
  std::string hex;                // 6 upper-case hexadecimal digits
  std::string callsign;           // empty when the aircraft sends none
  std::string category;           // emitter category, empty when not sent
  std::string squawk;             // 4 octal digits
  bool adsb = true;               // sends position, velocity and category
  bool hasPosition = true;
  double lat = 0, lon = 0;        // degrees
  int altitudeFt = 0;             // barometric, in steps of 25 ft
  int gnssDiffFt = 0;             // GNSS minus barometric altitude
  int vrateFpm = 0;               // 0 when level
  double trackDeg = 0;
  double gspeedKt = 0;
  bool ehs = false;               // enhanced surveillance data (BDS 4,0, 5,0, 6,0)
  double headingDeg = 0;
  double tasKt = 0;
  double iasKt = 0;
  int machMilli = 0;              // Mach number in thousandths
  int selectedAltFt = 0;
  int positionAgeSec = 0;         // seconds since the position was received
  int ehsAgeSec = 0;              // seconds since the enhanced data were received
  int seenLevel = 0;              // reception level, above 50 for every aircraft
};

class Scenario {
 public:
  explicit Scenario(const ScenarioOptions& options = {});

  const ScenarioOptions& options() const { return options_; }
  int size() const { return static_cast<int>(flights_.size()); }

  // The traffic elapsedMs after the scenario started.
  std::vector<AircraftState> stateAt(std::int64_t elapsedMs) const;
  // The answer to one poll of the aircraft table page: one 84-field line per
  // aircraft, each ending with LF; "NODATA" when the scenario is empty.
  std::string replyBody(std::int64_t elapsedMs) const;

  // What stays the same for one aircraft; the state follows from it and the time.
  struct Flight {
    FlightKind kind = FlightKind::cruising;
    std::string hex, callsign, category, squawk;
    bool adsb = true;
    bool hasPosition = true;
    bool ehs = false;
    double startEastNm = 0, startNorthNm = 0;  // start of the path from the centre
    double trackDeg = 0;
    double pathNm = 1;
    double gspeedKt = 100;
    double startAltFt = 0, targetAltFt = 0;
    double rateFpm = 0;                        // signed; 0 for level flight
    double phaseSec = 0;                       // where on its path the aircraft is at time 0
    int gnssDiffFt = 0;
    int seenLevel = 100;
  };

 private:
  AircraftState stateOf(int index, double elapsedSec) const;

  ScenarioOptions options_;
  std::vector<Flight> flights_;
};

}  // namespace demofeed
