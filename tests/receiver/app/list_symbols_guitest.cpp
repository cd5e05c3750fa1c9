// The list's flag characters 2 to 8 are drawn as symbols its font has, so
// none of them shows as an empty box.
#include "receiver/app/list_symbols.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <set>

using namespace pellwin;

namespace {

TEST(ListSymbols, EveryFlagIsAGlyphOfTheListFont) {
  // The font of the list, as the main window sets it.
  const QFont font(QStringLiteral("DejaVu Sans Mono"), 9);
  const QFontMetrics metrics(font);
  const QRawFont raw = QRawFont::fromFont(font);
  std::set<char32_t> symbols;
  for (unsigned char code = 2; code <= 8; ++code) {
    SCOPED_TRACE(int(code));
    const char32_t symbol = ListFlagSymbol(code);
    EXPECT_GE(symbol, 0x20u);
    EXPECT_TRUE(metrics.inFontUcs4(symbol));
    EXPECT_TRUE(raw.supportsCharacter(symbol));
    symbols.insert(symbol);
  }
  EXPECT_EQ(symbols.size(), 7u) << "each flag its own symbol";
}

TEST(ListSymbols, LinesKeepTheirTextAndLengthWithTheFlagsReplaced) {
  const std::string line = std::string("4CA1F2 RYR4GL   F370     432 120 7000 G*..") + '\x07';
  const QString shown = ListDisplayText(line);
  EXPECT_EQ(shown.size(), qsizetype(line.size()));
  EXPECT_EQ(shown.left(shown.size() - 1), QString::fromLatin1(line.substr(0, line.size() - 1)));
  EXPECT_EQ(shown.back(), QChar(0x2022));
  EXPECT_EQ(ListDisplayText("DO-260A/B symbols: \x02 \x08 "),
            QString::fromUtf8("DO-260A/B symbols: \u263B \u25D8 "));
  EXPECT_EQ(ListDisplayText("caf\xE9"), QString::fromUtf8("caf\u00E9"));  // Windows-1252 as before
}

}  // namespace
