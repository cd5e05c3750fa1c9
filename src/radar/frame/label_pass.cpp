/*
 * Runs every flight entry through one chain: skip what cannot be drawn, pick colour and altitude
 * class, pick the label page, compose the text, draw it, and offer the aircraft to the stack list.
 * Vessels take a shorter way with their own colours and glyphs. PassFrame carries what is worked
 * out once per frame, and AircraftDraw adds the entry at hand. All entries share one label buffer,
 * so each must be composed and drawn before the next is composed. Positions, colours and polar
 * texts come from caches that use the same index as the flight table.
 */
#include "radar/frame/label_pass.h"

#include "platform/text_helpers.h"
#include "radar/frame/flight_strip.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/glyphs.h"
#include "radar/frame/primitives.h"
#include "radar/frame/stack_lines.h"

namespace torvask {

namespace radar_frame {

namespace {

// Camera distances (km) beyond which aircraft on the ground lose their
// label, and then their symbol.
constexpr float kGroundLabelsKm = 6400.0f;
constexpr float kGroundSymbolsKm = 6575.0f;

bool Has(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// An "E" anywhere in the text counts as an emergency too, whatever the digits are.
bool IsEmergency(const std::string& squawk) {
  return Has(squawk, 'E') || squawk == "7700" || squawk == "7600" || squawk == "7500";
}

// The cast matters where char is signed: a Windows-1252 degree sign (0xB0) would be negative there
// and be trimmed as a blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The result points into the caller's text and is valid only while that text is unchanged.
std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Hovered, selected, emergency and ident colours, each winning over the last.
void ApplyAttention(const Tflight& f, int index, const RadarWindowFields& w,
                    const ColourTables& colours, ColorTriple& c) {
  const auto& dc = colours.displaycolors;
  if (index == w.PickedFlight2) c = dc[kColorHighlighted];
  if (index == w.PickedFlight) c = dc[kColorSelected];
  if (IsEmergency(f.squawk)) c = dc[kColorDistress];
  if (Has(f.squawk, '*')) c = dc[kColorIdent];
}

// Lines 1 to 4 closed up once more: an empty line 3 takes line 4, an empty
// line 2 lines 3 and 4, an empty line 1 lines 2 to 4.
void CloseUpOnce(std::array<std::string_view, 5>& lines) {
  for (std::size_t empty = 2; empty != std::size_t(-1); --empty) {
    if (!lines[empty].empty()) continue;
    for (std::size_t k = empty; k < 3; ++k) lines[k] = lines[k + 1];
    lines[3] = {};
  }
}

// What the pass works out once per frame.
struct PassFrame {
  FrameContext& ctx;
  OverlayState overlay;
  LabelSettings labels;
  StackListModel* stackList = nullptr;  // null while the list is off
  StackSort sort = StackSort::Id;
  bool anyBox = false;
  bool ucOnly = false;
  ComposedLabel& label;
  std::string& stackLine;
};

// LabelSettings keeps only a reference to the layout, so the fallback has to be static to outlive
// this call.
const LabelLayout& LayoutOf(const FrameGlobals& g) {
  static const LabelLayout kDefault;
  return g.labelLayout ? *g.labelLayout : kDefault;
}

OverlayState OverlayOf(const FrameContext& c) {
  OverlayState s;
  s.height = c.fields.height;
  s.hudOff = c.fields.HudOff;
  s.pickedFlight2 = c.fields.PickedFlight2;
  s.largeLabelFont = c.controls.fontIndex != 0;
  s.labelsOff = c.fields.LabelsOff;
  s.hideAll = c.controls.spbhideall;
  s.aisHidden = c.fields.AisHidden;
  s.screensolid = c.globals.screensolid;
  return s;
}

int VesselColourEntry(const Tflight& f) {
  if (f.isbuoy) return kColorAisFirst + 4;
  switch (f.vmode) {
    case '1': return kColorAisFirst + 1;  // anchored
    case '5': return kColorAisFirst + 2;  // moored
    case '3': return kColorAisFirst + 3;  // restricted
    default: return kColorAisFirst;       // under way
  }
}

// Glyphs and colours do not single out the same modes: '3' has its own colour but the plain ship
// glyph, '8' its own glyph but the default colour. A buoy is tested first, so its mode does not
// count.
int VesselGlyph(const Tflight& f) {
  if (f.isbuoy) return kGlyphTower;
  switch (f.vmode) {
    case '1': return kGlyphAnchor;
    case '5': return kGlyphHourglass;
    case '8': return kGlyphHook;
    default: return kGlyphShip;
  }
}

}  // namespace

// Settles the colour by letting later rules overwrite earlier ones: flight colour, per-flight
// code, inactive, on-ground, vehicle, and last the attention colours. Moving a step changes which
// colour wins.
SecondPassLook SecondPassLookOf(const Tflight& f, int index, const ColorTriple& flightColor,
                                const RadarControls& controls, const RadarWindowFields& fields,
                                const ColourTables& colours) {
  const auto& dc = colours.displaycolors;
  SecondPassLook look;
  look.colour = flightColor;
  if (controls.colorLines[kLineColourCodes] && !f.usercolour.empty() && f.usercolour != "0") {
    const int n = StrToIntOr1(f.usercolour);
    // Codes 1 to 20 select consecutive table entries, so "3" takes kColorUserFirst + 2. Other
    // numbers leave the flight's colour and do not set listColour.
    if (n >= 1 && n <= 20) {
      look.colour = dc[std::size_t(kColorUserFirst + n - 1)];
      look.listColour = true;
    }
  }
  if (f.active != 1) look.colour = dc[kColorInactive];
  ApplyAttention(f, index, fields, colours, look.colour);

  const bool onGroundColour = controls.colorLines[kLineOnGround];
  // An aircraft without altitude text counts as shown, not as on the ground, even when it takes
  // the on-ground colour. So it gets the airborne page and no distance limit.
  if (f.altlabel.empty()) {
    look.altitudeClass = kClassShown;
    if (onGroundColour) look.colour = dc[kColorOnGround];
  } else {
    look.altitudeClass = AltitudeClassOf(f.altlabel, AltitudeFilterOf(controls));
    if (f.altlabel[0] == 'G' && onGroundColour) look.colour = dc[kColorOnGround];
  }
  if (look.altitudeClass == kClassOnGround && controls.colorLines[kLineVehicles] &&
      Has(f.label, 'v'))
    look.colour = dc[kColorVehicle];
  // Unlike the vehicle rule above, this mark depends on neither a colour switch nor the altitude
  // class.
  if (f.feedmark3) look.colour = dc[kColorVehicle];
  // The class colours would otherwise hide a selected, hovered or
  // squawking aircraft (every aircraft without altitude takes the
  // on-ground colour by default).
  ApplyAttention(f, index, fields, colours, look.colour);
  return look;
}

// While any aircraft is followed, being selected is no longer enough; hovering or an emergency
// squawk still is.
bool HasExtendedLabel(const Tflight& f, int index, const RadarWindowFields& fields) {
  return (index == fields.PickedFlight && fields.FollowedFlight == -1) ||
         index == fields.PickedFlight2 || IsEmergency(f.squawk);
}

int AircraftGlyph(const Tflight& f, int altitudeClass, int labelPosSource) {
  int glyph = labelPosSource == kLabelPlacedByUser ? kGlyphChecker
              : altitudeClass == kClassFiltered    ? kGlyphDiamond
                                                   : kGlyphSquare;
  // Only "0" keeps the glyph chosen above; a code other than "-1", "0" and "1" gives the cross.
  if (f.plotcode == "-1")
    glyph = kGlyphPennant;
  else if (f.plotcode == "1")
    glyph = kGlyphZigZag;
  else if (f.plotcode != "0")
    glyph = kGlyphCross;
  // These two marks overrule the plot code, and ppdata wins when both are set.
  if (f.ppdata)
    glyph = kGlyphHourglass;
  else if (f.feedmark2)
    glyph = kGlyphCross;
  return glyph;
}

std::string StackCaption(int lines, int tag) {
  return std::to_string(lines) + " stack flights #" + std::to_string(tag);
}

namespace {

// Holds references to the pass and the flight, so it must not outlive the loop step it is made
// for. Call compose before draw, since draw reads the text that compose left in the pass.
struct AircraftDraw {
  PassFrame& pass;
  const Tflight& f;
  int index;

  const RadarCaches& caches() const { return pass.ctx.caches; }
  std::size_t at() const { return std::size_t(index); }

  // A label still at its default follows the window's setting, so changing that setting moves all
  // such labels; the others use their cached position.
  int position() const {
    return caches().LabelPosSource[at()] == kLabelDefaultPos ? pass.ctx.fields.DefaultLabelPos
                                                             : caches().LabelPos[at()];
  }

  void compose(int page, bool suppress, bool withWind, bool userColored) {
    const RadarCaches& c = caches();
    ComposeLabel(pass.labels, page, f, {c.BearingText[at()], c.RangeText[at()]}, userColored,
                 {suppress, withWind}, pass.label);
  }

  // The composed label drawn with its symbol at the aircraft's window point.
  void draw(int glyph, bool hideSymbol, const ColorTriple& colour, bool withLabel, bool vessel) {
    // Without a label the lines stay empty, so text left in the buffer by an earlier aircraft is
    // not shown.
    LabelLines lines{};
    if (withLabel) {
      for (std::size_t k = 0; k < 4; ++k) lines[k] = Trimmed(pass.label.lines[k]);
      lines[4] = Trimmed(pass.label.fifth);
      // Has to follow the trimming, which can turn a line of blanks into an empty one.
      CloseUpOnce(lines);
    }
    const auto& dc = pass.ctx.tables.colours.displaycolors;
    const LabelColors colours{ToCanvas(colour), ToCanvas(dc[kColorInactive]),
                              ToCanvas(dc[kColorStca])};
    const float x = float(caches().ScreenX[at()]), y = float(caches().ScreenY[at()]);
    if (vessel)
      DrawAisBlock(pass.ctx.canvas, pass.overlay, lines, glyph, position(), hideSymbol, x, y, 0,
                   colours);
    else
      DrawFlightBlock(pass.ctx.canvas, pass.overlay, lines, glyph, position(), hideSymbol, x, y,
                      0, colours);
  }
};

void AddToStackList(PassFrame& pass, int i) {
  if (!pass.stackList) return;
  const FrameContext& frame = pass.ctx;
  const auto ci = std::size_t(i);
  const RadarCaches& caches = frame.caches;
  // With boxes in use an aircraft must lie in at least one of the four; with none in use position
  // does not matter.
  if (pass.anyBox) {
    const StackBoxes& boxes = frame.fields.stackBoxes;
    const float lat = caches.PosLat[ci], lon = caches.PosLon[ci];
    if (!isstacklist1(boxes, lat, lon) && !isstacklist2(boxes, lat, lon) &&
        !isstacklist3(boxes, lat, lon) && !isstacklist4(boxes, lat, lon))
      return;
  }
  // Tests the cached flag alone, whereas the label's userColored also needs the spbshowregs
  // switch.
  if (pass.ucOnly && !caches.UserColored[ci]) return;
  FormatStackLine(frame.tables.flights[ci], i, pass.sort, pass.stackLine);
  pass.stackList->add(pass.stackLine);
}

void DrawAircraft(PassFrame& pass, int i) {
  FrameContext& frame = pass.ctx;
  const Tflight& f = frame.tables.flights[std::size_t(i)];
  const RadarCaches& caches = frame.caches;
  const auto ci = std::size_t(i);
  // An entry stopped here gets no symbol, no label and no stack list line.
  if (f.dropped || !caches.RasterValid[ci] || f.nopos || (f.ppdata && !frame.globals.planeplotter))
    return;
  const auto& dc = frame.tables.colours.displaycolors;
  const RadarWindowFields& w = frame.fields;
  const RadarControls& c = frame.controls;
  AircraftDraw draw{pass, f, i};

  // Vessels return before the squawk colours, altitude classes and stack list. Selection is tested
  // last, so it wins over hovering and inactivity.
  if (f.isais) {
    ColorTriple colour = dc[std::size_t(VesselColourEntry(f))];
    if (f.active != 1) colour = dc[kColorInactive];
    if (i == w.PickedFlight2) colour = dc[kColorHighlighted];
    if (i == w.PickedFlight) colour = dc[kColorSelected];
    draw.compose(kPageAirborne, w.LabelsOff, false, false);
    draw.draw(VesselGlyph(f), false, colour, true, true);
    return;
  }

  SecondPassLook look = SecondPassLookOf(f, i, caches.FlightColor[ci], c, w, frame.tables.colours);
  const bool userColored = c.spbshowregs && caches.UserColored[ci];
  const bool withWind = frame.globals.showWinds;
  const int placed = caches.LabelPosSource[ci];

  // Comes before the class switch, so these aircraft keep symbol and label whatever their class,
  // symbol switches or camera distance. The label is composed even while labels are switched off.
  if (HasExtendedLabel(f, i, w)) {
    draw.compose(kPageExtended, false, withWind, userColored);
    draw.draw(placed == kLabelPlacedByUser ? kGlyphChecker : kGlyphSquare, false, look.colour, true,
              false);
    AddToStackList(pass, i);
    return;
  }
  const int glyph = AircraftGlyph(f, look.altitudeClass, placed);
  switch (look.altitudeClass) {
    case kClassShown:
      draw.compose(kPageAirborne, w.LabelsOff, withWind, userColored);
      draw.draw(glyph, !c.oksymbol, look.colour, true, false);
      AddToStackList(pass, i);
      return;
    case kClassFiltered:
      // The filtered colour spares inactive aircraft and those with a per-flight colour code. This
      // class is also left out of the stack list.
      if (f.active == 1 && !look.listColour) look.colour = dc[kColorFiltered];
      draw.compose(kPageFiltered, w.LabelsOff, false, userColored);
      draw.draw(glyph, !c.xsymbol, look.colour, true, false);
      return;
    default: {
      const float distance = frame.camera.ViewDist;
      draw.compose(kPageOnGround, w.LabelsOff, false, userColored);
      // At 6500 km the symbol is drawn without its label; from 6575 km on nothing is drawn, yet
      // the aircraft still goes to the stack list.
      if (distance < kGroundSymbolsKm)
        draw.draw(glyph, !c.gndsymbol, look.colour, distance < kGroundLabelsKm, false);
      AddToStackList(pass, i);
      return;
    }
  }
}

}  // namespace

void AircraftOverlayPasses::secondPass(FrameContext& frame) {
  const FrameGlobals::StackWindow& stackWindow = frame.globals.stackWindow(frame.fields.tag);
  PassFrame pass{frame,
                 OverlayOf(frame),
                 {LayoutOf(frame.globals), frame.globals.markLabel},
                 frame.controls.spbstacklist ? stackList_ : nullptr,
                 StackSortOf(stackWindow.sortid, stackWindow.sortalt, stackWindow.sortreg),
                 !NoStackBoxInUse(frame.fields.stackBoxes),
                 stackWindow.uconly,
                 label_,
                 stackLine_};

  // Begin and end are called even while the list is switched off; pass.stackList is null then, so
  // no line is added in between.
  if (stackList_) stackList_->beginUpdate();
  // The smaller size keeps the index valid in both the flight table and the caches.
  const int n = std::min(int(frame.tables.flights.size()), frame.caches.size());
  for (int i = 0; i < n; ++i) DrawAircraft(pass, i);

  const ClosestApproachResult& a = frame.approach;
  if (a.available) {
    const CanvasColor ident = ToCanvas(frame.tables.colours.displaycolors[kColorIdent]);
    // Each point has its own valid flag, so one may be drawn without the other.
    for (const RasterPos& p : {a.pointA, a.pointB})
      if (p.valid)
        DrawFlightBlock(frame.canvas, pass.overlay, {}, kGlyphChecker, -1, false, p.x, p.y, 0,
                        {ident, ident, ident});
  }
  if (!stackList_) return;
  // The caption needs the final count, so it is set after the loop has added its lines.
  if (pass.stackList) {
    stackList_->restoreView();
    stackList_->setCaption(StackCaption(stackList_->count(), frame.fields.tag));
  }
  stackList_->endUpdate();
}

void AircraftOverlayPasses::flightStripAndReadout(FrameContext& frame) {
  const RadarWindowFields& w = frame.fields;
  const auto& dc = frame.tables.colours.displaycolors;
  const StripOffsets offsets = StripOffsetsOf(w.HudOff, frame.globals.pcrMonitorRunning);
  const StripColours colours{ToCanvas(dc[kColorRadarBackground]), ToCanvas(dc[kColorFlightStrip]),
                             ToCanvas(dc[kColorDistress]), ToCanvas(dc[kColorIdent])};
  const bool solid = frame.globals.screensolid;
  const int n = std::min(int(frame.tables.flights.size()), frame.caches.size());
  // Hovering opens the strip at any time, a selection only while nothing is followed.
  if (frame.controls.colorLines[kLineFlightStrip] &&
      (w.PickedFlight2 > -1 || (w.FollowedFlight == -1 && w.PickedFlight > -1))) {
    // The selected aircraft goes first even when hovering opened the strip: with 4 selected and 9
    // hovered, the strip shows 4.
    const int j = w.PickedFlight > -1 ? w.PickedFlight : w.PickedFlight2;
    if (j < n) {
      const auto cj = std::size_t(j);
      DrawFlightStrip(frame.canvas,
                      {frame.tables.flights[cj], frame.caches.BearingText[cj],
                       frame.caches.RangeText[cj], w.height, offsets},
                      solid, colours);
    }
  }
  // Drawn whether or not the flight strip is switched on.
  DrawClosestApproachReadout(frame.canvas, frame.approach, w.SeparationMode,
                             UtcNow(frame.tables.clock), w.height, offsets, solid, colours);
}

}  // namespace radar_frame

}  // namespace torvask
