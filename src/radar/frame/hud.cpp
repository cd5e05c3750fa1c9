/*
 * Formats and draws the fixed overlay boxes of a radar window. Box edges are measured from the top
 * of the panel but text positions from the bottom, which is why texts are placed at the height
 * minus an offset. Each filled box is drawn background first, then frame, then text, so later
 * parts stay visible.
 */
#include "radar/frame/hud.h"

#include "platform/text_helpers.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/primitives.h"

namespace torvask {

namespace radar_frame {

std::string SeparationModeText(int mode) {
  if (mode == 0) return "----";
  if (mode == 10) return "10NM";
  // The leading blank keeps four characters, as in the other modes: 3 gives " 3NM".
  return " " + std::to_string(mode) + "NM";
}

std::string ClockText(TDateTime utc, TDateTime local) {
  return TimeOfDayText(utc) + " UTC - " + TimeOfDayText(local) + " LT";
}

std::string DirectionFinderText(std::string_view bearingText, std::string_view rangeText) {
  if (bearingText == "?") return {};
  int b = StrToIntOr1(bearingText);
  // 370 becomes 10 and is shown as "010", while 360 itself stays 360.
  if (b > 360) b -= 360;
  return "QDR: " + ZeroPadded(b, 3) + "\xB0/" + std::string(rangeText);
}

namespace {

void Text(Canvas& canvas, const CanvasColor& color, std::string text, float x, float y,
          FontSize size) {
  DrawPlacedText(canvas, color, {std::move(text), x, y, size});
}

// A box with its background (only on a solid screen) behind the frame.
void FilledBox(Canvas& canvas, int height, bool solid, const CanvasColor& background,
               const CanvasColor& frame, float x1, float x2, float t1, float t2) {
  canvas.setColor(background);
  drawfilledbox(canvas, height, solid, x1, x2, t1, t2);
  canvas.setColor(frame);
  drawbox(canvas, height, x1, x2, t1, t2);
}

}  // namespace

void DrawHud(Canvas& canvas, const HudInput& in) {
  const int h = in.height;
  const float fh = float(h);
  // Both helpers set their own colours, so the order of the boxes does not matter to them. The
  // filled one leaves the frame colour current.
  auto filled = [&](float x1, float x2, float t1, float t2) {
    FilledBox(canvas, h, in.solid, in.background, in.boxes, x1, x2, t1, t2);
  };
  auto framed = [&](float x1, float x2, float t1, float t2) {
    canvas.setColor(in.boxes);
    drawbox(canvas, h, x1, x2, t1, t2);
  };

  filled(2, 50, 4, 30);
  Text(canvas, in.boxes, SeparationModeText(in.separationMode), 4, fh - 22, FontSize::Size18);

  filled(52, 102, 4, 30);
  canvas.setColor(in.boxes);
  // Offset 17 is the middle of the box from 4 to 30, so the line parts the upper filter limit from
  // the lower one.
  drawlinehoriz(canvas, h, 52, 102, 17);
  Text(canvas, in.boxes, in.upperText, 66, fh - 13, FontSize::Size12);
  Text(canvas, in.boxes, in.lowerText, 66, fh - 28, FontSize::Size12);

  if (in.showWinds) {
    framed(2, 25, 52, 70);
    Text(canvas, in.boxes, "WND", 6, fh - 64, FontSize::Size10);
  }
  if (in.showTemp) {
    framed(27, 50, 52, 70);
    Text(canvas, in.boxes, "TMP", 31, fh - 64, FontSize::Size10);
  }
  if (in.unlocked) {
    framed(2, 25, 32, 50);
    framed(27, 50, 32, 50);
    Text(canvas, in.boxes, "Max", 6, fh - 44, FontSize::Size10);
    Text(canvas, in.boxes, "Nrm", 31, fh - 44, FontSize::Size10);
  } else {
    // The locked box spans the same 2 to 50 as the two size fields it replaces.
    framed(2, 50, 32, 50);
    Text(canvas, in.boxes, "LOCKED", 6, fh - 44, FontSize::Size10);
  }
}

void DrawClockBox(Canvas& canvas, int height, bool solid, const CanvasColor& background,
                  const CanvasColor& frame, const std::string& text) {
  FilledBox(canvas, height, solid, background, frame, 104, 296, 4, 30);
  Text(canvas, frame, text, 108, float(height - 20), FontSize::Size12);
}

void DrawDirectionFinderBox(Canvas& canvas, int width, int height, bool solid,
                            const CanvasColor& background, const CanvasColor& frame,
                            const std::string& text) {
  if (text.empty()) return;
  const float w = float(width), h = float(height);
  // The layout allows 12 units of width per byte, so the degree sign must stay a single byte.
  // "QDR: 045°/12.3" has 14 characters: the text starts at w - 168 and the box at w - 176, 8
  // further left.
  const float n = float(text.size());
  FilledBox(canvas, height, solid, background, frame, w - 12 * n - 8, w, h - 30, h);
  Text(canvas, frame, text, w - 12 * n, 10, FontSize::Size18);
}

}  // namespace radar_frame

}  // namespace torvask
