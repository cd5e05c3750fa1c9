/*
 * Builds the texts of the flight strip and the closest-approach read-out as lists of placed texts,
 * then draws each list over a filled, framed and divided box. Layout coordinates count t downwards
 * from the window's top. At and StripGeometry apply the same offsets to texts and lines, so both
 * move together, and the text columns must be kept in step with the divider positions in the
 * drawing functions.
 */
#include "radar/frame/flight_strip.h"

#include <cmath>

#include "platform/text_helpers.h"
#include "radar/frame/primitives.h"

namespace torvask {

namespace radar_frame {

namespace {

// One Latin-1 byte, not UTF-8, where the sign takes two.
constexpr std::string_view kDegree = "\xB0";

// The cast keeps bytes from 0x80 up from counting as blank where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trimmed(std::string_view t) { return std::string(TrimBlanksAndControls(t)); }

// One coordinate: a hemisphere letter, the number without its sign and a
// zero after the letter for each limit its size is below.
std::string CoordinateText(const std::string& text, float value, char positive, char negative,
                           std::initializer_list<float> limits) {
  // The digits come from the text; value decides only how many zeros go in front. For longitude
  // "-5.25" the sign becomes W, and 5.25 is below 100 and 10 but not below 1, so two zeros give
  // "W005.25". Texts of up to two characters come back trimmed but otherwise unchanged, which also
  // protects the look at t[0].
  std::string t = Trimmed(text);
  if (t.size() <= 2) return t;
  const bool south = t[0] == '-';
  if (south) t.erase(0, 1);
  if (!ParseRealDot(t)) return std::string(1, positive) + "?????";
  std::string out(1, south ? negative : positive);
  for (const float limit : limits)
    if (std::fabs(value) < limit) out += '0';
  return out + t;
}

CanvasColor Half(const CanvasColor& c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f}; }

// A text at (x, H - t) moved by the offsets.
PlacedText At(std::string text, float x, float t, int height, StripOffsets o,
              FontSize size = FontSize::Size10) {
  // Turns t into a height from the bottom: t 41 in a window 600 high gives y 559 before the
  // offset.
  return {std::move(text), x + o.dx, float(height) - t + o.dy, size};
}

// Box corners and lines in strip coordinates, moved by the offsets.
struct StripGeometry {
  Canvas& canvas;
  int height;
  StripOffsets o;
  // dy is subtracted because t grows downwards while dy moves up, matching the added dy in At.
  void box(float x1, float x2, float t1, float t2) const {
    drawbox(canvas, height, x1 + o.dx, x2 + o.dx, t1 - o.dy, t2 - o.dy);
  }
  void fill(bool solid, float x1, float x2, float t1, float t2) const {
    drawfilledbox(canvas, height, solid, x1 + o.dx, x2 + o.dx, t1 - o.dy, t2 - o.dy);
  }
  void horizontal(float x1, float x2, float t) const {
    drawlinehoriz(canvas, height, x1 + o.dx, x2 + o.dx, t - o.dy);
  }
  void vertical(float x, float t1, float t2) const {
    drawlinevert(canvas, height, x + o.dx, t1 - o.dy, t2 - o.dy);
  }
};

}  // namespace

std::string StripPositionText(const Tflight& f) {
  const std::string lat = CoordinateText(f.lattext, f.lat, 'N', 'S', {10, 1});
  const std::string lon = CoordinateText(f.lontext, f.lon, 'E', 'W', {100, 10, 1});
  // Cuts further decimals without rounding: "N53.6309" becomes "N53.630".
  return lat.substr(0, 7) + " " + lon.substr(0, 8);
}

std::string EnhancedSurveillanceText(const Tflight& f) {
  std::string text = f.selalt.empty() ? std::string() : ">" + f.selalt;
  const std::pair<const std::string*, const char*> values[] = {
      {&f.heading, " H"}, {&f.ias, " i"},  {&f.tas, " t"},     {&f.mach, " m"},
      {&f.baro, " Q"},    {&f.roll, " b"}, {&f.turnrate, " r"}};
  // Each mark brings its own leading blank, so the text so far is trimmed first to keep single
  // gaps. If only one value is present the leading blank stays, and FlightStripTexts trims it.
  for (const auto& [value, mark] : values)
    if (!value->empty()) text = Trimmed(text) + mark + *value;
  if (!IsBlank(f.vmode) && f.vmode != '0') text = Trimmed(text) + " [" + f.vmode + "]";
  if (!f.gpsdiff.empty()) text = Trimmed(text) + " (" + f.gpsdiff + ")";
  return text;
}

StripOffsets StripOffsetsOf(bool hudOff, bool pcrMonitorRunning) {
  // Tested first, so it wins over the monitor's shift. The strip's corner at 52, 32 moves to 1, 0.
  if (hudOff) return {-51, 32};
  return {pcrMonitorRunning ? 85.0f : 0.0f, 0};
}

std::vector<PlacedText> FlightStripTexts(const StripTextsInput& in) {
  const Tflight& f = in.flight;
  const int h = in.height;
  const StripOffsets o = in.offsets;
  std::vector<PlacedText> texts;
  auto add = [&](std::string text, float x, float t, FontSize size = FontSize::Size10) {
    if (!text.empty()) texts.push_back(At(std::move(text), x, t, h, o, size));
  };
  // Baselines 41, 54 and 67 lie 4 pixels above the lower edges of the three rows at 45, 58 and 71.
  add(f.callsign, 58, 44, FontSize::Size12);
  add(f.isais ? f.aistext2 : f.altlabel, 58, 55);
  if (!f.rawalt.empty()) add("*" + f.rawalt + "ft", 58, 66);
  add(f.hex, 120, 41);
  add(f.squawk, 160, 41);
  add(f.gspeed, 191, 41);
  if (!f.track.empty()) add(f.track + std::string(kDegree), 220, 41);
  // Right-aligned in three characters; a longer rate ("+125") is not cut.
  if (!Trimmed(f.vrate).empty()) add(PadNumber(f.vrate, 3), 250, 41);
  add(StripPositionText(f), 291, 41);
  // The empty test must come first, as bearing[0] needs a character. A bearing that starts with
  // "?" drops the range as well.
  if (!in.bearing.empty() && in.bearing[0] != '?')
    add(std::string(in.bearing) + std::string(kDegree) + "/" + std::string(in.range), 402, 41);
  add(f.nicclass, 472, 41);
  add(Trimmed(f.actype + " " + f.registration), 120, 54);
  add(Trimmed(EnhancedSurveillanceText(f)), 199, 54);
  add(f.category, 120, 67);
  add(f.route, 146, 67);
  if (!f.stationid.empty()) add("ID: " + f.stationid, 422, 67);
  return texts;
}

std::vector<PlacedText> ReadoutTexts(const ClosestApproachResult& a, TDateTime utcNow, int height,
                                     StripOffsets o) {
  const auto number = [](double nm) { return FixedText(nm, 1); };
  // Date-times count in days, hence the division. 90 seconds after 23:59:30 shows as 00:01:00,
  // since just the time of day is printed.
  const TDateTime ept = utcNow + double(a.timeSec) / 86400.0;
  return {At(a.labelA + " [" + a.levelA + "] - " + a.labelB + " [" + a.levelB + "]", 508, 41,
             height, o),
          At("Dist: " + number(a.firstDistance) + " NM  Min: " + number(a.smallest) + " NM", 508,
             54, height, o),
          At("TTG: " + std::to_string(a.timeSec) + " sec  EPT: " + TimeOfDayText(ept), 508, 67,
             height, o)};
}

void DrawFlightStrip(Canvas& canvas, const StripTextsInput& in, bool solid,
                     const StripColours& colours) {
  const StripGeometry g{canvas, in.height, in.offsets};
  canvas.setColor(colours.background);
  // The fill goes first, or it would cover the frame, dividers and texts.
  g.fill(solid, 52, 502, 32, 71);
  canvas.setColor(colours.strip);
  g.box(52, 502, 32, 71);
  canvas.setColor(Half(colours.strip));
  // The row lines start at 116, leaving the left column undivided for callsign, label and raw
  // altitude.
  g.horizontal(116, 502, 45);
  g.horizontal(116, 502, 58);
  g.vertical(116, 32, 71);
  for (const float x : {158, 186, 289, 400, 470}) g.vertical(x, 32, 45);
  g.vertical(196, 45, 58);
  for (const float x : {420, 140}) g.vertical(x, 58, 71);
  for (const PlacedText& t : FlightStripTexts(in)) DrawPlacedText(canvas, colours.strip, t);
}

void DrawClosestApproachReadout(Canvas& canvas, const ClosestApproachResult& a,
                                int separationMode, TDateTime utcNow, int height,
                                StripOffsets offsets, bool solid, const StripColours& colours) {
  if (!a.available) return;
  const StripGeometry g{canvas, height, offsets};
  // Mode 0 switches the test off. With mode 5 a miss of 4.2 is inside, one of exactly 5.0 is not.
  const bool inside = separationMode != 0 && double(separationMode) > a.smallest;
  canvas.setColor(inside && a.verticalAlarm ? colours.distress : colours.background);
  g.fill(solid, 504, 734, 32, 71);
  canvas.setColor(colours.strip);
  g.box(504, 734, 32, 71);
  canvas.setColor(Half(colours.strip));
  g.horizontal(504, 734, 45);
  g.horizontal(504, 734, 58);
  // On a distress fill the text takes the strip colour, since distress on distress could not be
  // read. If just one of the two conditions holds, the text itself turns to distress.
  const CanvasColor text = inside ? (a.verticalAlarm ? colours.strip : colours.distress)
                                  : (a.verticalAlarm ? colours.distress : colours.ident);
  for (const PlacedText& t : ReadoutTexts(a, utcNow, height, offsets))
    DrawPlacedText(canvas, text, t);
}

}  // namespace radar_frame

}  // namespace torvask
