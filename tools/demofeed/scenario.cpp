/*
 * Plans a fixed set of flights from a seed, then derives each aircraft's state at a given time by
 * arithmetic alone. The constructor draws every random value through PlanFlight and stores the
 * results in flights_, which the const methods only read. For a poll, replyBody calls stateAt,
 * which runs stateOf for each flight, and formats each state as a line. stateOf keeps nothing
 * between calls, so times may be asked for in any order. The geometry is flat: nautical miles east
 * and north of the centre, turned into degrees at the end.
 */
#include "demofeed/scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "demofeed/feed_line.h"
#include "demofeed/rng.h"

namespace demofeed {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// An operator: the callsign prefix and the address block of its country.
struct Operator {
  const char* prefix;
  std::uint32_t hexFirst, hexLast;
  const char* category;
};

constexpr std::array<Operator, 14> kAirlines{{
    {"KLM", 0x484000, 0x487FFF, "A3"},  // Netherlands
    {"TRA", 0x484000, 0x487FFF, "A3"},
    {"DLH", 0x3C0000, 0x3FFFFF, "A3"},  // Germany
    {"EWG", 0x3C0000, 0x3FFFFF, "A3"},
    {"BAW", 0x400000, 0x43FFFF, "A3"},  // United Kingdom
    {"EZY", 0x400000, 0x43FFFF, "A3"},
    {"AFR", 0x380000, 0x3BFFFF, "A3"},  // France
    {"BEL", 0x448000, 0x44FFFF, "A3"},  // Belgium
    {"RYR", 0x4CA000, 0x4CAFFF, "A3"},  // Ireland
    {"SWR", 0x4B0000, 0x4B7FFF, "A3"},  // Switzerland
    {"SAS", 0x4A8000, 0x4AFFFF, "A3"},  // Sweden
    {"NJE", 0x490000, 0x497FFF, "A2"},  // Portugal, business jets
    {"UAE", 0x896000, 0x896FFF, "A5"},  // United Arab Emirates
    {"DAL", 0xA00000, 0xAFFFFF, "A5"},  // United States
}};

// Light aircraft and helicopters carry Dutch registrations.
constexpr std::uint32_t kLightHexFirst = 0x480000, kLightHexLast = 0x483FFF;

// The repeating order of kinds, so every kind is present from nine aircraft on.
constexpr std::array<FlightKind, 9> kKindCycle{
    FlightKind::cruising,   FlightKind::climbing,   FlightKind::descending,
    FlightKind::cruising,   FlightKind::noPosition, FlightKind::climbing,
    FlightKind::descending, FlightKind::cruising,   FlightKind::light};

double NormaliseDeg(double deg) {
  // fmod keeps the sign of its first argument, so -90 stays -90 here and becomes 270 on the next
  // line.
  double d = std::fmod(deg, 360.0);
  return d < 0 ? d + 360.0 : d;
}

std::string HexText(std::uint32_t address) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(address & 0xFFFFFF));
  return text;
}

// Draws until the address is new, so operators that share a block cannot collide. The loop ends
// only while the block has a free address: the smallest block in kAirlines holds 4096, above the
// 2000 aircraft the command line allows.
std::string NewHex(Rng& rng, std::uint32_t first, std::uint32_t last, std::set<std::string>& used) {
  for (;;) {
    const auto span = static_cast<std::uint64_t>(last - first) + 1;
    std::string hex = HexText(first + static_cast<std::uint32_t>(rng.next() % span));
    if (used.insert(hex).second) return hex;
  }
}

std::string AirlineCallsign(Rng& rng, const char* prefix) {
  std::string callsign = prefix;
  if (rng.chance(0.25)) {
    callsign += std::to_string(rng.between(1, 99));
    callsign += static_cast<char>('A' + rng.between(0, 25));
    callsign += static_cast<char>('A' + rng.between(0, 25));
  } else {
    callsign += std::to_string(rng.between(1, 9999));
  }
  return callsign;
}

std::string Registration(Rng& rng, bool helicopter) {
  std::string reg = helicopter ? "PHH" : "PH";
  while (reg.size() < 5) reg += static_cast<char>('A' + rng.between(0, 25));
  return reg;
}

std::string AirlineSquawk(Rng& rng) {
  // The first digit runs from 1 to 6, which keeps airliners off 7000, the code given to light
  // aircraft, and off the emergency codes 7500, 7600 and 7700.
  std::string squawk(1, static_cast<char>('1' + rng.between(0, 5)));
  for (int i = 0; i < 3; ++i) squawk += static_cast<char>('0' + rng.between(0, 7));
  return squawk;
}

// Rates as the transponder reports them: steps of 64 ft/min.
double RateStep(double fpm) { return std::nearbyint(fpm / 64.0) * 64.0; }

// A straight path across a circle of the given radius, at a random distance from the centre.
void CrossingPath(Rng& rng, double radiusNm, Scenario::Flight& f) {
  f.trackDeg = rng.uniform(0.0, 360.0);
  const double t = f.trackDeg * kDegToRad;
  // Keeping the offset within 0.8 of the radius keeps the root real and the path long. With radius
  // 150 and offset 120, half is 90 and the path 180 NM; that is the shortest case.
  const double offset = rng.uniform(-0.8, 0.8) * radiusNm;
  const double half = std::sqrt(radiusNm * radiusNm - offset * offset);
  // The middle of the path lies `offset` to the right of the centre.
  const double midEast = offset * std::cos(t), midNorth = -offset * std::sin(t);
  // Steps back half the path from its middle, so the flight enters and leaves on the circle.
  f.startEastNm = midEast - half * std::sin(t);
  f.startNorthNm = midNorth - half * std::cos(t);
  f.pathNm = 2.0 * half;
}

void PlanCruising(Rng& rng, double radiusNm, Scenario::Flight& f) {
  CrossingPath(rng, radiusNm, f);
  const bool regional = rng.chance(0.25);
  f.startAltFt = f.targetAltFt = regional ? rng.between(15, 25) * 1000.0 : rng.between(28, 40) * 1000.0;
  f.gspeedKt = regional ? rng.between(280, 360) : rng.between(380, 490);
}

// From the centre (the airport) outwards, climbing to cruise level.
void PlanClimbing(Rng& rng, double radiusNm, Scenario::Flight& f) {
  f.startEastNm = rng.uniform(-3.0, 3.0);
  f.startNorthNm = rng.uniform(-3.0, 3.0);
  f.trackDeg = rng.uniform(0.0, 360.0);
  f.startAltFt = rng.between(15, 30) * 100.0;
  f.targetAltFt = rng.between(24, 38) * 1000.0;
  f.rateFpm = RateStep(rng.between(1500, 3200));
  f.gspeedKt = rng.between(250, 340);
  // Distance covered during the climb. From 2200 to 31000 ft at 1920 ft/min takes 15 minutes,
  // which at 300 kt is 75 NM; 15 NM of level flight make the path 90 NM.
  const double climbNm = f.gspeedKt * (f.targetAltFt - f.startAltFt) / f.rateFpm / 60.0;
  // The start can lie about 4.2 NM from the centre, so the 5 NM margin keeps the end inside the
  // radius.
  f.pathNm = std::min(radiusNm - 5.0, climbNm + 15.0);
}

// From the edge of the area towards the centre, descending to approach height.
void PlanDescending(Rng& rng, double radiusNm, Scenario::Flight& f) {
  const double entry = rng.uniform(0.0, 360.0);
  f.startEastNm = radiusNm * std::sin(entry * kDegToRad);
  f.startNorthNm = radiusNm * std::cos(entry * kDegToRad);
  // The bearing back to the centre, give or take 10 degrees: an entry at 90 (east) gives a track
  // between 260 and 280.
  f.trackDeg = NormaliseDeg(entry + 180.0 + rng.uniform(-10.0, 10.0));
  f.startAltFt = rng.between(20, 36) * 1000.0;
  f.targetAltFt = rng.between(25, 40) * 100.0;
  f.gspeedKt = rng.between(260, 340);
  f.pathNm = radiusNm - 8.0;
  // Spreads the descent over 85% of the path, leaving the rest level. With a 142 NM path at 300 kt
  // that is 24.14 minutes; 30000 to 3000 ft then needs about -1118 ft/min, which RateStep turns
  // into -1088.
  const double minutes = 0.85 * f.pathNm / f.gspeedKt * 60.0;
  f.rateFpm = RateStep(std::clamp(-(f.startAltFt - f.targetAltFt) / minutes, -3500.0, -700.0));
}

void PlanLight(Rng& rng, double radiusNm, Scenario::Flight& f, bool helicopter) {
  CrossingPath(rng, std::min(radiusNm, 40.0), f);
  f.startAltFt = f.targetAltFt = helicopter ? rng.between(5, 15) * 100.0 : rng.between(10, 45) * 100.0;
  f.gspeedKt = helicopter ? rng.between(80, 120) : rng.between(85, 140);
}

// Every draw advances the one shared generator, so adding, removing or reordering a draw changes
// this flight and all later ones for the same seed.
Scenario::Flight PlanFlight(Rng& rng, FlightKind kind, double radiusNm, std::set<std::string>& used) {
  Scenario::Flight f;
  f.kind = kind;
  f.seenLevel = rng.between(60, 250);
  f.gnssDiffFt = rng.between(-8, 12) * 25;
  if (kind == FlightKind::light) {
    const bool helicopter = rng.chance(0.3);
    f.hex = NewHex(rng, kLightHexFirst, kLightHexLast, used);
    f.callsign = Registration(rng, helicopter);
    f.category = helicopter ? "A7" : "A1";
    f.squawk = "7000";
    PlanLight(rng, radiusNm, f, helicopter);
  } else {
    const Operator& op = kAirlines[rng.next() % kAirlines.size()];
    f.hex = NewHex(rng, op.hexFirst, op.hexLast, used);
    f.callsign = AirlineCallsign(rng, op.prefix);
    f.category = op.category;
    f.squawk = AirlineSquawk(rng);
    f.ehs = rng.chance(0.7);
    FlightKind profile = kind;
    if (kind == FlightKind::noPosition) {
      // An older transponder: Mode-S replies only, no position, often no callsign.
      static constexpr FlightKind kProfiles[] = {FlightKind::cruising, FlightKind::climbing,
                                                 FlightKind::descending};
      // Only the path follows the drawn profile; f.kind stays noPosition.
      profile = kProfiles[rng.between(0, 2)];
      f.adsb = false;
      f.hasPosition = false;
      f.ehs = false;
      f.category.clear();
      if (rng.chance(0.5)) f.callsign.clear();
    }
    if (profile == FlightKind::climbing) {
      PlanClimbing(rng, radiusNm, f);
    } else if (profile == FlightKind::descending) {
      PlanDescending(rng, radiusNm, f);
    } else {
      PlanCruising(rng, radiusNm, f);
    }
  }
  // A random point in the path's duration, so the aircraft do not all begin at their start points.
  // A 90 NM path at 300 kt lasts 1080 s.
  f.phaseSec = rng.uniform(0.0, f.pathNm / f.gspeedKt * 3600.0);
  return f;
}

// Temperature (kelvin) and density ratio of the standard atmosphere.
double IsaTemperature(double altFt) { return std::max(288.15 - 0.0019812 * altFt, 216.65); }
double IsaDensityRatio(double altFt) {
  // Power law up to the tropopause, exponential decay above it. Both give about 0.297 at 36089 ft,
  // so air speed does not jump there.
  if (altFt <= 36089.0) return std::pow(IsaTemperature(altFt) / 288.15, 4.2559);
  return 0.29707 * std::exp(-(altFt - 36089.0) / 20806.0);
}

}  // namespace

Scenario::Scenario(const ScenarioOptions& options) : options_(options) {
  Rng rng(options.seed);
  std::set<std::string> used;
  const int count = std::max(0, options.aircraftCount);
  flights_.reserve(static_cast<std::size_t>(count));
  // Flights are planned in index order from one generator, so a larger count with the same seed
  // and radius keeps the earlier aircraft unchanged and appends new ones.
  for (int i = 0; i < count; ++i) {
    flights_.push_back(PlanFlight(rng, kKindCycle[i % kKindCycle.size()], options.radiusNm, used));
  }
}

AircraftState Scenario::stateOf(int index, double elapsedSec) const {
  const Flight& f = flights_[static_cast<std::size_t>(index)];
  AircraftState a;
  a.index = index;
  a.kind = f.kind;
  a.hex = f.hex;
  a.callsign = f.callsign;
  a.category = f.category;
  a.squawk = f.squawk;
  a.adsb = f.adsb;
  a.hasPosition = f.hasPosition;
  a.ehs = f.ehs;
  a.seenLevel = f.seenLevel;
  a.gnssDiffFt = f.gnssDiffFt;

  // Seconds since the aircraft last started its path.
  const double pathSec = f.pathNm / f.gspeedKt * 3600.0;
  // Wraps the time onto the path: with a 1080 s path and a phase of 1000 s, 200 s elapsed gives t
  // = 120 s. A negative elapsed time can leave a negative remainder, which the next line lifts
  // into range.
  double t = std::fmod(elapsedSec + f.phaseSec, pathSec);
  if (t < 0) t += pathSec;

  const double track = f.trackDeg * kDegToRad;
  const double along = f.gspeedKt * t / 3600.0;
  const double east = f.startEastNm + along * std::sin(track);
  const double north = f.startNorthNm + along * std::cos(track);
  a.lat = options_.centreLat + north / 60.0;
  // A degree of longitude shrinks with the cosine of the latitude: at 53.6 degrees it spans about
  // 35.6 NM instead of 60. The centre's cosine serves for the whole area.
  a.lon = options_.centreLon + east / (60.0 * std::cos(options_.centreLat * kDegToRad));
  a.trackDeg = f.trackDeg;
  a.gspeedKt = f.gspeedKt;

  double alt = f.startAltFt + f.rateFpm * t / 60.0;
  a.vrateFpm = static_cast<int>(f.rateFpm);
  // The sign of the rate decides which side of the target counts as reached. Level flights have
  // rate 0, match neither case and keep their start altitude, which equals the target.
  if ((f.rateFpm > 0 && alt >= f.targetAltFt) || (f.rateFpm < 0 && alt <= f.targetAltFt)) {
    alt = f.targetAltFt;
    a.vrateFpm = 0;
  }
  // Rounds to the nearest 25 ft: 10013 gives 10025, and 10012 gives 10000.
  a.altitudeFt = static_cast<int>(std::nearbyint(alt / 25.0)) * 25;
  a.selectedAltFt = static_cast<int>(f.targetAltFt);

  // Air vector = ground vector minus the wind (blowing towards windFrom + 180).
  const double windTo = (options_.windFromDeg + 180.0) * kDegToRad;
  // With wind from 260 at 30 kt, windTo is 80 degrees and the wind adds 29.5 kt eastwards. An
  // aircraft tracking east at 400 kt over the ground thus flies about 370 kt through the air.
  const double airEast = f.gspeedKt * std::sin(track) - options_.windKt * std::sin(windTo);
  const double airNorth = f.gspeedKt * std::cos(track) - options_.windKt * std::cos(windTo);
  a.tasKt = std::hypot(airEast, airNorth);
  // East comes first in atan2 to give an angle clockwise from north. The result can be negative,
  // hence NormaliseDeg.
  a.headingDeg = NormaliseDeg(std::atan2(airEast, airNorth) / kDegToRad);
  const double soundKt = 38.967854 * std::sqrt(IsaTemperature(alt));
  // The speed of sound is about 574 kt at 216.65 K, so 450 kt gives 785 thousandths.
  a.machMilli = static_cast<int>(std::nearbyint(a.tasKt / soundKt * 1000.0));
  // True air speed scaled by the root of the density ratio: 450 kt at 36089 ft shows as about 245
  // kt.
  a.iasKt = a.tasKt * std::sqrt(IsaDensityRatio(alt));

  // Data ages cycle through small values, as a busy receiver would report them.
  const auto second = static_cast<long long>(std::floor(elapsedSec));
  // Adding the index staggers the ages between aircraft: at second 10, index 4 gives 14 % 3 = 2
  // and index 5 gives 0.
  a.positionAgeSec = static_cast<int>((second + index) % 3);
  a.ehsAgeSec = static_cast<int>((second + 7LL * index) % 4);
  // The remainder of a negative sum is negative, so a time before 0 needs this lift to keep the
  // ages at 0 or above.
  if (a.positionAgeSec < 0) a.positionAgeSec += 3;
  if (a.ehsAgeSec < 0) a.ehsAgeSec += 4;
  return a;
}

std::vector<AircraftState> Scenario::stateAt(std::int64_t elapsedMs) const {
  std::vector<AircraftState> states;
  states.reserve(flights_.size());
  const double elapsedSec = static_cast<double>(elapsedMs) / 1000.0;
  for (int i = 0; i < size(); ++i) states.push_back(stateOf(i, elapsedSec));
  return states;
}

std::string Scenario::replyBody(std::int64_t elapsedMs) const {
  // This reply carries no line end, unlike the aircraft lines below.
  if (flights_.empty()) return "NODATA";
  std::string body;
  body.reserve(flights_.size() * 200);
  for (const AircraftState& a : stateAt(elapsedMs)) {
    body += FormatFeedLine(a, options_.stationId);
    body += '\n';
  }
  return body;
}

}  // namespace demofeed
