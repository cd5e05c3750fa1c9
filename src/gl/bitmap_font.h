#pragma once
// Bitmap fonts for the globe windows: the 256 characters of Windows-1252
// rasterised from a monospaced TrueType face into 1-bit bitmaps, ready for
// glBitmap. Needs a QGuiApplication (the rasteriser is Qt's).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gl/canvas.h"

// The face every bitmap font is made from.
inline constexpr const char* kBitmapFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct CharBitmap {
  int width = 0, height = 0;
  float xorig = 0, yorig = 0;  // origin inside the bitmap, as glBitmap takes it
  std::vector<std::uint8_t> rows;  // bottom row first, (width + 7) / 8 bytes a row
};

struct BitmapFont {
  FontSize size = FontSize::Size10;
  int step = 6;  // every character advances by this many pixels
  std::array<CharBitmap, 256> chars;
};

// Pixel size of the face for a font. The texts of the radar windows are laid
// out in boxes made for fonts whose capitals are 7 pixels tall at the sizes
// "10" and "12": the face is taken that small, so "Max" or "UNL" keep inside
// their boxes. Every character still advances by FontStep.
int FontPixelSize(FontSize size);

// Rasterises the font from the given face file; a face that cannot be loaded
// falls back to the system's fixed-pitch font. Control characters are blank.
BitmapFont RasteriseFont(FontSize size, const std::string& faceFile = kBitmapFontFile);
