/*
 * Draws the first layer of the aircraft picture and fills the per-aircraft caches with positions,
 * colours and screen places. RunAircraftFirstPass works out the frame-wide settings once in a
 * PassSetup, then hands each aircraft that has a usable position to DrawAircraft. That function
 * fills the caches first and then draws circle, speed vector, approach lines, direction line and
 * trail. The canvas holds one current colour, so a step that changes it has to be followed by a
 * reset. When two different aircraft are picked, their predicted closest approach is returned.
 */
#include "radar/frame/aircraft_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text_helpers.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/globe.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/map_files.h"
#include "radar/frame/primitives.h"
#include "radar/frame/range_rings.h"
#include "radar/frame/trigo.h"
#include "traffic/core/distance.h"

namespace torvask {

namespace radar_frame {

namespace {

// Length of the fixed stick drawn for vehicle-like targets in place of a speed vector; it does not
// depend on their speed.
constexpr double kGroundStickNm = 1.0 / 30.0;
// Ten minutes, the same span that DrawApproachExtension draws.
constexpr int kApproachHorizonSec = 600;
// Levels closer than this (hundreds of feet) raise the vertical alarm.
constexpr int kVerticalAlarmLevels = 8;
constexpr int kDirectionFinderCategory = 28;
constexpr int kColorClimbing = kColorUserFirst + 2;    // color3
constexpr int kColorDescending = kColorUserFirst + 3;  // color4

bool Has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// A checked user colour line with a search text: its colour entry and the text.
struct UserColourLine {
  // Index into displaycolors, not the number of the line.
  int entry;
  std::string_view text;
};

// The checked user colour lines with a search text, in list order.
std::vector<UserColourLine> UserColourLinesOf(const RadarControls& controls) {
  std::vector<UserColourLine> lines;
  for (int line = kLineUserFirst; line <= kLineUserLast; ++line) {
    const std::string& text = controls.userColorTexts[std::size_t(line - kLineUserFirst)];
    // A line with an empty text matches nothing.
    if (controls.colorLines[std::size_t(line)] && !text.empty())
      lines.push_back({line + kUserLineToColor, text});
  }
  return lines;
}

// The last user line (index into `lines`) whose text occurs in the label or,
// failing that, the registration; -1 when none. One scan of both texts,
// testing the lines only where one of their first characters stands.
class UserLineMatcher {
 public:
  explicit UserLineMatcher(const std::vector<UserColourLine>& lines) : lines_(lines) {
    // Reading text[0] relies on the texts being non-empty, which UserColourLinesOf ensures. The
    // matcher keeps a reference to `lines`, so that vector must outlive it.
    for (const UserColourLine& l : lines) first_[static_cast<unsigned char>(l.text[0])] = true;
  }
  int match(std::string_view label, std::string_view registration) const {
    int best = -1;
    for (std::string_view hay : {label, registration})
      for (std::size_t i = 0; i < hay.size(); ++i) {
        if (!first_[static_cast<unsigned char>(hay[i])]) continue;
        // Going down from the last line and stopping at `best` tests just the lines that could
        // still improve the result.
        for (int k = int(lines_.size()) - 1; k > best; --k) {
          const std::string_view text = lines_[std::size_t(k)].text;
          // Near the end of the text compare sees fewer characters than it needs and reports a
          // difference, so no length test is required.
          if (hay.compare(i, text.size(), text) == 0) {
            best = k;
            break;
          }
        }
      }
    return best;
  }

 private:
  const std::vector<UserColourLine>& lines_;
  std::array<bool, 256> first_{};
};

// Later rules override earlier ones: activity, then AIS, then feedmark3, then a user line, then
// climbing or descending. An inactive aircraft skips the AIS and feedmark3 colours but can still
// take the later ones.
FlightColours ColoursOf(const Tflight& f, const std::vector<UserColourLine>& userLines,
                        const UserLineMatcher& matcher, const RadarControls& controls,
                        const std::string& maxvratenocolorchange, const ColourTables& colours) {
  const auto& dc = colours.displaycolors;
  FlightColours out;
  if (f.active != 1) {
    out.colour = dc[kColorInactive];
  } else {
    out.colour = dc[kColorActive];
    if (f.isais) out.colour = dc[kColorAisFirst];
    if (f.feedmark3) out.colour = dc[kColorVehicle];
  }
  const int line = matcher.match(f.label, f.registration);
  if (line >= 0) {
    // The user colour is also kept by itself, because the climb and descent rules below may
    // replace `colour` but leave userColour alone.
    out.colour = out.userColour = dc[std::size_t(userLines[std::size_t(line)].entry)];
    out.userColored = true;
  }
  // A rate of two characters changes the colour only when its digit sorts
  // after the threshold text ("+5" against "400" does, "+4" does not).
  const std::string_view t = TrimMapLine(f.vrate);
  if (t.size() >= 2 && (t.size() > 2 || std::string_view(&t[1], 1) > maxvratenocolorchange)) {
    if (t[0] == '+' && controls.colorLines[kLineClimbing]) out.colour = dc[kColorClimbing];
    if (t[0] == '-' && controls.colorLines[kLineDescending]) out.colour = dc[kColorDescending];
  }
  return out;
}

// The radius is half the mode's number, so circles of two aircraft touch when they are that far
// apart. Zero means that no circle is drawn.
float SeparationRadius(int mode) {
  switch (mode) {
    case 3: return 1.5f;
    case 5: return 2.5f;
    case 10: return 5.0f;
    default: return 0.0f;
  }
}

// What the pass works out once per frame.
struct PassSetup {
  AltitudeFilter filter;
  double k = 60;
  int trailStep = 5;
  RingCentre ring;
  float separationRadius = 0;
  int picked = -1, hovered = -1;
  bool approachPair = false;  // both set and different
  CanvasColor rangeRings, ident, distress, directionFinder;
  std::vector<UserColourLine> userLines;
  // Refers to userLines of this same object. Copying or moving a PassSetup after the matcher is
  // set would leave it pointing at the old vector.
  std::optional<UserLineMatcher> matcher;  // over userLines
  // Set by the first aircraft that reaches the segment step, to keep the others from repeating it.
  bool segmentsDrawn = false;
};

// The raster position of a point and whether it is valid.
RasterPos RasterOf(Canvas& canvas, const Vec3f& point) {
  canvas.rasterPos(point);
  return canvas.currentRaster();
}

Vec3f LinePoint(const GeoPoint& p) { return GeoToGlobe(float(p.lat), float(p.lon), kLineHeightKm); }

void DrawSegments(Canvas& canvas, const AircraftPassInput& in) {
  const FrameGlobals& g = in.globals;
  if (!g.ssrDraw) return;
  for (int m = 1; m <= 4; ++m) {
    if (!g.ssrSite[std::size_t(m - 1)] || !in.controls.outlines[std::size_t(26 + m)]) continue;
    canvas.setColor(ToCanvas(in.tables.colours.outlinecolors[std::size_t(26 + m)]));
    const auto& items = g.ssrLines[std::size_t(m - 1)];
    // A list whose length is no multiple of four leaves its last items unused.
    for (std::size_t j = 0; j + 3 < items.size(); j += 4) {
      const auto v = [&](std::size_t n) { return float(StrToFloatDot(items[j + n])); };
      canvas.line(GeoToGlobe(v(0), v(1), kLineHeightKm), GeoToGlobe(v(2), v(3), kLineHeightKm));
    }
  }
}

// Called during the picked aircraft's turn, after the caller has checked that aircraft's ground
// speed; the other one's is checked here. On an early return `out` is untouched, so `available`
// keeps its initial value.
void FindClosestApproach(Canvas& canvas, const AircraftPassInput& in, const PassSetup& s,
                         ClosestApproachResult& out) {
  const auto& flights = in.tables.flights;
  const Tflight& a = flights[std::size_t(s.picked)];
  const Tflight& b = flights[std::size_t(s.hovered)];
  if (b.gspeed.empty()) return;  // both aircraft need a ground speed
  const ClosestApproach ca =
      PredictClosestApproach(flights, s.picked, s.hovered, kApproachHorizonSec);
  if (!ca.closing) return;
  out.pointA = RasterOf(canvas, GeoToGlobe(float(ca.latA), float(ca.lonA), kLineHeightKm));
  out.pointB = RasterOf(canvas, GeoToGlobe(float(ca.latB), float(ca.lonB), kLineHeightKm));
  out.firstDistance = ca.firstDistance;
  out.smallest = ca.smallest;
  out.timeSec = ca.timeSec;
  out.available = true;
  out.labelA = ApproachLabel(a.label);
  out.labelB = ApproachLabel(b.label);
  // Both levels are projected to the moment of closest approach before they are compared: 350
  // against 343 raises the alarm, 350 against 342 does not, as a difference of 8 is enough.
  const int levelA = PredictedLevel(ca.timeSec, a.vratenum, a.altfl);
  const int levelB = PredictedLevel(ca.timeSec, b.vratenum, b.altfl);
  out.levelA = PredictedLevelText(levelA, a.vratenum, a.selalt);
  out.levelB = PredictedLevelText(levelB, b.vratenum, b.selalt);
  out.verticalAlarm = std::abs(levelA - levelB) < kVerticalAlarmLevels;
}

// StrToFloatDot of the text, read again only when it changed.
void ReadPosition(const std::string& text, std::string& lastText, float& value) {
  // An empty text is read again even when unchanged, because it also equals the empty last text of
  // an entry not yet read. It yields 1.0.
  if (text == lastText && !text.empty()) return;
  value = float(StrToFloatDot(text));
  lastText = text;
}

// A trail dot, as DrawTrailDot draws it, with the globe point kept.
void DrawTrailPoint(Canvas& canvas, RadarCaches::TrailPoint& cached, const Ttrailpoint& pt) {
  // The globe point is worked out again only when the coordinates differ from the cached ones,
  // which saves the projection for trail points that stay put between frames.
  if (cached.lat != pt.lat || cached.lon != pt.lon) {
    cached.lat = pt.lat;
    cached.lon = pt.lon;
    cached.globe = GeoToGlobe(pt.lat, pt.lon, kAircraftHeightKm);
  }
  canvas.rasterPos(cached.globe);
  canvas.drawGlyphCentred(kGlyphTrailDot);
}

void DrawTrail(Canvas& canvas, const AircraftPassInput& in, const PassSetup& s, const Tflight& f,
               const Ttrail& trail, const CanvasColor& colour, RadarCaches::TrailPoint* cache) {
  // AIS targets follow their own switch; the others are hidden by spbhideall and have no trail
  // when their data is ppdata.
  const bool shown = f.isais ? !in.fields.AisHidden : !in.controls.spbhideall && !f.ppdata;
  if (!shown) return;
  // `n` is the last index, not a count. A wrapped trail has its whole length in use; an empty one
  // gives -1, so the loop does not run.
  int n = trail.wrapped ? in.globals.traillength - 1 : trail.count - 1;
  // `cache` has room for kTrailRoom points for this aircraft; going further would write into the
  // next one's entries.
  n = std::min(n, kTrailRoom - 1);
  const bool everyPoint = f.isais || f.plotcode == "5" || f.plotcode == "10" ||
                          f.plotcode == "20" || f.plotcode == "30";
  // A step of at least 1 keeps the loop below from running forever.
  const int step = everyPoint ? 1 : std::max(1, s.trailStep);
  canvas.setColor(colour);
  for (int p = 0; p <= n; p += step) DrawTrailPoint(canvas, cache[p], trail.points[std::size_t(p)]);
}

void DrawSpeedVector(Canvas& canvas, const AircraftPassInput& in, const Tflight& f, const Vec3f& p,
                     double k) {
  // A 'v' in the label or a '-' in the altitude label selects the short fixed stick instead of a
  // vector scaled by speed.
  const bool vehicleLike = Has(f.label, 'v') || Has(f.altlabel, '-');
  if (!f.isais) {
    if (in.controls.spbhideall) return;
    if (!vehicleLike && !f.altlabel.empty() && !TrimMapLine(f.gspeed).empty()) {
      // Knots divided by k give the miles travelled in 60/k minutes: at 480 knots and k = 60 the
      // line is 8 miles long, one minute of flight.
      canvas.line(p, LinePoint(DestinationDeg(f.lat, f.lon, f.trackdeg, f.gspeedkt / k)));
    } else if (vehicleLike) {
      const GeoPoint e = DestinationDeg(f.lat, f.lon, f.trackdeg, kGroundStickNm);
      canvas.line(p, GeoToGlobe(float(e.lat), float(e.lon), kMapHeightKm));
    }
    return;
  }
  if (in.fields.AisHidden || f.gspeed.empty()) return;
  // A divisor of 0 means "not set" and falls back to 6, ten minutes of travel: 2 miles at 12
  // knots. It also avoids a division by zero.
  const double divisor = in.fields.AisVectorDivisor != 0 ? in.fields.AisVectorDivisor : 6.0;
  canvas.line(p, LinePoint(DestinationDeg(f.lat, f.lon, f.trackdeg, f.gspeedkt / divisor)));
}

// The line from the end of the speed vector (also where no vector was
// drawn) on to ten minutes of travel, in ident, or in distress when the two
// aircraft's levels are close.
void DrawApproachExtension(Canvas& canvas, const AircraftPassInput& in, const PassSetup& s,
                           const Tflight& f) {
  const auto& flights = in.tables.flights;
  // Uses the levels of now, whereas the verticalAlarm of the result uses predicted ones; the line
  // colour and the alarm can therefore differ.
  const int da = flights[std::size_t(s.picked)].altfl - flights[std::size_t(s.hovered)].altfl;
  canvas.setColor(std::abs(da) < kVerticalAlarmLevels ? s.distress : s.ident);
  const GeoPoint end = DestinationDeg(f.lat, f.lon, f.trackdeg, f.gspeedkt / s.k);
  // At 480 knots and k = 60 the vector covers 8 miles, so 80 - 8 = 72 miles remain to reach the
  // ten-minute point.
  const GeoPoint tenMinutes =
      DestinationDeg(end.lat, end.lon, f.trackdeg, f.gspeedkt / 6.0 - f.gspeedkt / s.k);
  canvas.line(LinePoint(end), LinePoint(tenMinutes));
}

// Everything the pass does for one aircraft that has a position.
void DrawAircraft(Canvas& canvas, const AircraftPassInput& in, PassSetup& s, int i,
                  RadarCaches& caches, ClosestApproachResult& approach) {
  const RadarControls& c = in.controls;
  const RadarWindowFields& w = in.fields;
  const Tflight& f = in.tables.flights[std::size_t(i)];
  const auto ci = std::size_t(i);
  caches.passed[ci] = 1;
  // The cached positions come from the texts and are parsed again only on change; the drawing
  // below uses the numeric f.lat and f.lon.
  ReadPosition(f.lattext, caches.parsedLat[ci], caches.PosLat[ci]);
  ReadPosition(f.lontext, caches.parsedLon[ci], caches.PosLon[ci]);

  const int cls = AltitudeClassOf(f.altlabel, s.filter);
  const FlightColours fc =
      ColoursOf(f, s.userLines, *s.matcher, c, in.globals.maxvratenocolorchange, in.tables.colours);
  caches.UserColored[ci] = fc.userColored;
  caches.LabelColor[ci] = fc.colour;
  // LabelColor may show climbing or descending, while FlightColor stays with the user colour
  // wherever a user line matched.
  caches.FlightColor[ci] = fc.userColored ? fc.userColour : fc.colour;

  const float lat = f.lat, lon = f.lon;
  const Vec3f p = GeoToGlobe(lat, lon, kAircraftHeightKm);
  const RasterPos r = RasterOf(canvas, p);
  // A position from a bad feed value may project beyond any pixel.
  const std::optional<int> screenX = RoundToInt(r.x), screenY = RoundToInt(r.y);
  const bool onScreen = r.valid && screenX && screenY;
  // RasterValid may be cleared again below for an aircraft that is not to be shown;
  // RasterValidSaved keeps the answer as it was projected.
  caches.RasterValid[ci] = caches.RasterValidSaved[ci] = onScreen;
  // For an aircraft off the screen the former coordinates stay in the cache, so they mean
  // something only together with a validity flag.
  if (onScreen) {
    caches.ScreenY[ci] = *screenY;
    caches.ScreenX[ci] = *screenX;
  }

  // When only user-coloured aircraft are wanted, the two picked ones are still shown in full. The
  // others get at most a diamond, and nothing further is drawn for them.
  if (c.usercolorshowonly && !fc.userColored && i != w.PickedFlight2 && i != w.PickedFlight) {
    caches.RasterValid[ci] = 0;
    if (c.spbdiamonds && !c.spbhideall)
      DrawTrailDot(canvas, kGlyphDiamond, ToCanvas(caches.FlightColor[ci]), caches.PosLat[ci],
                   caches.PosLon[ci]);
    return;
  }

  const CanvasColor colour = ToCanvas(fc.colour);
  canvas.setColor(colour);

  // The circle is left out for vehicles, recognised by a 'v' in the label or by feedmark3, and for
  // targets whose altitude label is empty or holds a '-'.
  if (cls == kClassShown && c.colorLines[kLineSeparation] && !c.spbhideall && !Has(f.label, 'v') &&
      !f.feedmark3 && !f.altlabel.empty() && !Has(f.altlabel, '-') && s.separationRadius > 0) {
    canvas.setColor(s.rangeRings);
    drawdashedcircle(canvas, 5, lat, lon, s.separationRadius);
    canvas.setColor(colour);
  }

  // Each altitude class has its own vector button; the trail buttons further down are chosen in
  // the same way.
  const bool vectorButton = cls == kClassShown      ? c.okvector
                            : cls == kClassFiltered ? c.xvector
                                                    : c.gndvector;
  // An AIS target does not depend on the button, but it still needs a track and visible labels.
  if ((vectorButton || f.isais) && !f.track.empty() && !w.LabelsOff)
    DrawSpeedVector(canvas, in, f, p, s.k);

  if (s.approachPair && !f.gspeed.empty() && (i == s.picked || i == s.hovered)) {
    DrawApproachExtension(canvas, in, s, f);
    canvas.setColor(colour);
    // Done only in the picked aircraft's turn, so the prediction runs at most once a frame. If
    // that aircraft is skipped or hidden, the result stays unavailable.
    if (i == s.picked) FindClosestApproach(canvas, in, s, approach);
  }

  // Draws a line from the picked aircraft to the ring centre; the second picked one gets its line
  // only while MouseShiftCtrl is set.
  if (c.colorLines[kLineDirectionFinder] &&
      (i == w.PickedFlight || (i == w.PickedFlight2 && w.MouseShiftCtrl))) {
    canvas.setColor(s.directionFinder);
    canvas.line(GeoToGlobe(lat, lon, kLineHeightKm),
                GeoToGlobe(s.ring.lat, s.ring.lon, kLineHeightKm));
    canvas.setColor(colour);
  }

  // Every aircraft that gets here would draw the same segments again;
  // drawing them once gives the same picture.
  if (!s.segmentsDrawn) {
    s.segmentsDrawn = true;
    DrawSegments(canvas, in);
  }

  // DrawSegments may have left an outline colour on the canvas.
  canvas.setColor(colour);
  const bool trailButton = cls == kClassShown      ? c.oktrails
                           : cls == kClassFiltered ? c.xtrails
                                                   : c.gndtrails;
  // There may be fewer trails than aircraft, hence the size test. The cache is one flat array with
  // kTrailRoom entries per aircraft, so aircraft 2 starts at 2 * kTrailRoom.
  if ((trailButton || f.isais) && c.atctrails && !w.LabelsOff && ci < in.tables.trails.size())
    DrawTrail(canvas, in, s, f, in.tables.trails[ci], colour, &caches.trailPoints[ci * kTrailRoom]);
}

bool InTable(int index, int size) { return index >= 0 && index < size; }

}  // namespace

AltitudeFilter AltitudeFilterOf(const RadarControls& controls) {
  return {AltitudeFilterValue(controls.upperIndex), AltitudeFilterValue(controls.lowerIndex),
          controls.lowerIndex == kFilterGndItem};
}

// An aircraft without an altitude label counts as shown, so missing data does not hide it.
int AltitudeClassOf(const std::string& altlabel, const AltitudeFilter& filter) {
  if (altlabel.empty()) return kClassShown;
  if (altlabel[0] == 'G') return filter.lowerIsGnd ? kClassOnGround : kClassFiltered;
  // Skips the first character and reads up to three more: "F350" gives 350. If they are no number
  // the value is 1, which is then compared like any other. Both limits are inclusive.
  const int v = StrToIntOr1(SafeCopy(altlabel, 2, 3));
  return filter.lower <= v && v <= filter.upper ? kClassShown : kClassFiltered;
}

double VectorDivisor(int vectorIndex) {
  static constexpr double kDivisors[] = {120, 60, 45, 30};
  // An index outside the table gives 60, a vector of one minute.
  if (vectorIndex < 0 || vectorIndex >= int(std::size(kDivisors))) return 60;
  return kDivisors[vectorIndex];
}

int TrailStep(int trailStepIndex) {
  static constexpr int kSteps[] = {1, 5, 6, 12};
  // An unknown index gives step 5, the same as index 1; every step returned is at least 1, as
  // DrawTrail needs.
  if (trailStepIndex < 0 || trailStepIndex >= int(std::size(kSteps))) return 5;
  return kSteps[trailStepIndex];
}

// Builds the line list and matcher for a single aircraft. The frame pass calls ColoursOf directly,
// to build them once for the whole table.
FlightColours FlightColoursOf(const Tflight& f, const RadarControls& controls,
                              const std::string& maxvratenocolorchange,
                              const ColourTables& colours) {
  const std::vector<UserColourLine> userLines = UserColourLinesOf(controls);
  return ColoursOf(f, userLines, UserLineMatcher(userLines), controls, maxvratenocolorchange,
                   colours);
}

std::string ApproachLabel(const std::string& label) {
  std::string text = label;
  const std::size_t mark = text.find('!');
  // Removes the first '!' only, then trims, then cuts to eight characters; this order keeps the
  // mark and the blanks from using up places.
  if (mark != std::string::npos) text.erase(mark, 1);
  return std::string(TrimMapLine(text).substr(0, 8));
}

int PredictedLevel(int timeSec, double vratenum, int altfl) {
  // The rate is in hundreds of feet a minute, the level in hundreds of feet.
  const double level = std::nearbyint(double(timeSec) * vratenum / 60.0 + double(altfl));
  // Written as a negated comparison so that NaN also ends up as 0. With the upper cap, the
  // conversion to int stays within range.
  if (!(level > 0)) return 0;
  return level > 1e6 ? 1000000 : int(level);
}

std::string PredictedLevelText(int level, double vratenum, const std::string& selalt) {
  // Level 45 with a positive rate and a selected altitude of "120" gives "045+120". The two
  // inserts below pad to three places and expect a level that is not negative, as PredictedLevel
  // returns it.
  std::string text = std::to_string(level);
  if (level < 100) text.insert(0, "0");
  if (level < 10) text.insert(0, "0");
  text += vratenum > 0 ? "+" : vratenum < 0 ? "-" : "=";
  return text + selalt;
}

ClosestApproachResult RunAircraftFirstPass(Canvas& canvas, const AircraftPassInput& in,
                                           RadarCaches& caches) {
  const auto& flights = in.tables.flights;
  const auto& dc = in.tables.colours.displaycolors;
  // Limits the loop to indexes valid in both the flight table and the caches, which may differ in
  // size.
  const int n = std::min(int(flights.size()), caches.size());
  PassSetup s;
  s.filter = AltitudeFilterOf(in.controls);
  s.k = VectorDivisor(in.controls.vectorIndex);
  s.trailStep = TrailStep(in.controls.trailStepIndex);
  s.ring = RingCentreOf(in.fields);
  s.separationRadius = SeparationRadius(in.fields.SeparationMode);
  s.picked = in.fields.PickedFlight;
  s.hovered = in.fields.PickedFlight2;
  // The indexes are checked against the shortened count, so later table accesses through them need
  // no test of their own.
  s.approachPair = InTable(s.picked, n) && InTable(s.hovered, n) && s.picked != s.hovered;
  s.rangeRings = ToCanvas(dc[kColorRangeRings]);
  s.ident = ToCanvas(dc[kColorIdent]);
  s.distress = ToCanvas(dc[kColorDistress]);
  s.directionFinder = ToCanvas(in.tables.colours.outlinecolors[kDirectionFinderCategory]);
  s.userLines = UserColourLinesOf(in.controls);
  // Must follow the filling of userLines, because the matcher reads the first characters when it
  // is built.
  s.matcher.emplace(s.userLines);

  // Cleared for the whole cache, so an aircraft skipped in this frame reads as not passed although
  // its other entries keep older values.
  std::fill(caches.passed.begin(), caches.passed.end(), 0);
  ClosestApproachResult approach;
  for (int i = 0; i < n; ++i) {
    const Tflight& f = flights[std::size_t(i)];
    // Aircraft marked ppdata are drawn only while the planeplotter setting is on.
    if (f.dropped || f.nopos || (f.ppdata && !in.globals.planeplotter)) continue;
    DrawAircraft(canvas, in, s, i, caches, approach);
  }
  return approach;
}

}  // namespace radar_frame

}  // namespace torvask
