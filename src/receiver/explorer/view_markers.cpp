/*
 * Moves a click to the strongest nearby sample of its column, stepping the index by whole rows,
 * and formats sample indices as times for the status texts.
 */
#include "receiver/explorer/view_markers.h"

#include <cstdio>
#include <cstdlib>

namespace pellwin {

int SnapToStrongestRow(PageSamples page, int sample) {
  int best = -1;
  int bestValue = -1;
  for (int k = -2; k <= 2; ++k) {
    const long candidate = sample + static_cast<long>(k) * kRowSamples;
    // A row outside the page is no place for a marker, whatever it reads.
    if (candidate < 0 || candidate >= page.count) continue;
    // Strictly greater, so a tie keeps the upper row: 7, 9, 9 chooses the first 9. Starting from
    // -1 lets even a sample of 0 win.
    if (page.at(candidate) > bestValue) {
      bestValue = page.at(candidate);
      best = static_cast<int>(candidate);
    }
  }
  return best < 0 ? sample : best;
}

std::string CursorText(int cursor, int page) {
  const long offset = static_cast<long>(page) * kExplorerPageSamples;
  return "CUR: " + MsText(cursor) + " ms + " + std::to_string(page * kPageMs) + " = " +
         MsText(offset + cursor) + " ms";
}

std::string DistanceText(const std::string& label, int a, int b) {
  // Widened to long before the subtraction; the order of a and b does not matter.
  return label + MsText(std::labs(static_cast<long>(a) - b)) + " ms";
}

std::string PixelText(int x, int y, int sample) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(sample));
  return "X: " + std::to_string(x) + " Y:" + std::to_string(y) + " =>" + std::to_string(sample) +
         " [" + hex + "]";
}

std::string PageOffsetText(int page) {
  return "PAGE offset: " + std::to_string(page * kPageMs) + " ms";
}

}  // namespace pellwin
