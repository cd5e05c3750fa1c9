/*
 * Converts a raw list line to the text that is drawn: stretches of ordinary characters are
 * converted as blocks, and a code from 2 to 8 between them is replaced by its symbol.
 */
#include "receiver/app/list_symbols.h"

#include <array>

#include "ui/qt_text.h"

namespace pellwin {

namespace {

// ☻ ♥ ♦ ♣ ♠ • ◘ for the codes 2 to 8.
constexpr std::array<char32_t, 7> kFlagSymbols = {U'\u263B', U'\u2665', U'\u2666', U'\u2663',
                                                  U'\u2660', U'\u2022', U'\u25D8'};

}  // namespace

char32_t ListFlagSymbol(unsigned char code) {
  if (code >= 2 && code <= 8) return kFlagSymbols[code - 2u];
  return code;
}

QString ListDisplayText(std::string_view line) {
  QString text;
  std::size_t start = 0;
  // Runs one step past the end so that the last stretch is added too; there flag is false and no
  // symbol follows.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const bool flag = i < line.size() && line[i] >= 2 && line[i] <= 8;
    if (i < line.size() && !flag) continue;
    text += ToQString(line.substr(start, i - start));
    if (flag) {
      const char32_t symbol = ListFlagSymbol(static_cast<unsigned char>(line[i]));
      text += QString::fromUcs4(&symbol, 1);
    }
    start = i + 1;
  }
  return text;
}

}  // namespace pellwin
