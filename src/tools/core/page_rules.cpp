/*
 * Decides which elements, attributes and style declarations go into the rebuilt page, and writes
 * their values anew. FindPageElement answers from a fixed table, and the page builder acts on the
 * kind it returns. KeptAttribute looks up element and attribute in a second table, whose Value
 * picks the check; a style goes through KeptStyle to StyleValue instead. Both paths share the same
 * small parsers, which return nullopt for a value to drop. The state carried between calls is the
 * caller's PageFonts, so one object has to serve a whole page for its limits to hold.
 */
#include "tools/core/page_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace torvask {

namespace {

// The names view string literals, so a returned PageElement can be stored. The size has to match
// the rows: spare entries would have an empty name, which an empty lookup would find.
constexpr std::array<PageElement, 32> kElements = {{
    {"b", PageElementKind::Inline},     {"strong", PageElementKind::Inline}, {"i", PageElementKind::Inline},
    {"em", PageElementKind::Inline},    {"u", PageElementKind::Inline},      {"s", PageElementKind::Inline},
    {"sub", PageElementKind::Inline},   {"sup", PageElementKind::Inline},    {"small", PageElementKind::Inline},
    {"big", PageElementKind::Inline},   {"font", PageElementKind::Inline},   {"span", PageElementKind::Inline},
    {"a", PageElementKind::Inline},     {"p", PageElementKind::Block},       {"div", PageElementKind::Block},
    {"h1", PageElementKind::Block},     {"h2", PageElementKind::Block},      {"h3", PageElementKind::Block},
    {"h4", PageElementKind::Block},     {"h5", PageElementKind::Block},      {"h6", PageElementKind::Block},
    {"center", PageElementKind::Block}, {"ul", PageElementKind::List},       {"ol", PageElementKind::List},
    {"li", PageElementKind::ListItem},  {"table", PageElementKind::Table},   {"tr", PageElementKind::Row},
    {"td", PageElementKind::Cell},      {"th", PageElementKind::Cell},       {"br", PageElementKind::LineBreak},
    {"hr", PageElementKind::Rule},      {"img", PageElementKind::Picture},
}};

enum class Value { Align, VerticalAlign, Colour, Border, Spacing, Length, PictureLength, Span, FontSize, FontFace };

// One row per attribute kept: the elements that keep it (blank-separated)
// and the kind of its value.
struct AttributeRule {
  std::string_view elements;
  std::string_view attribute;
  Value value;
};
// An attribute may have several rows as long as their elements differ: size is 1 to 7 on font, but
// a pixel count up to 8 on hr.
constexpr std::array<AttributeRule, 15> kAttributes = {{
    {"p div h1 h2 h3 h4 h5 h6 tr td th", "align", Value::Align},
    {"tr td th", "valign", Value::VerticalAlign},
    {"table tr td th", "bgcolor", Value::Colour},
    {"table", "border", Value::Border},
    {"table", "cellspacing", Value::Spacing},
    {"table", "cellpadding", Value::Spacing},
    {"table td th", "width", Value::Length},
    {"td th", "colspan", Value::Span},
    {"font", "color", Value::Colour},
    {"font", "size", Value::FontSize},
    {"font", "face", Value::FontFace},
    {"img", "width", Value::PictureLength},
    {"img", "height", Value::PictureLength},
    {"hr", "width", Value::Length},
    {"hr", "size", Value::Border},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Compares whole words, so "t" is not found in "tr td th". The last word has no blank after it:
// find then gives npos, and both min calls keep the cut inside the list.
bool ListHolds(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    const std::size_t blank = std::min(list.find(' '), list.size());
    if (list.substr(0, blank) == word) return true;
    list.remove_prefix(std::min(blank + 1, list.size()));
  }
  return false;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), value) != words.end();
}

// A whole number with an optional fraction (dropped) and then the unit
// left in `unit`; nullopt without digits. Saturates far above any bound.
std::optional<long> Number(std::string_view text, std::string_view& unit) {
  text = Trimmed(text);
  std::size_t k = 0;
  long number = 0;
  // Capping at each digit keeps the sum at 10000009 or less, which a 32-bit long holds however
  // many digits come.
  for (; k < text.size() && IsDigit(text[k]); ++k) number = std::min(number * 10 + (text[k] - '0'), 1000000L);
  // A sign is not a digit, so "-5" ends here. The unit is then left unset, so callers test the
  // number first.
  if (k == 0) return std::nullopt;
  if (k < text.size() && text[k] == '.')
    for (++k; k < text.size() && IsDigit(text[k]);) ++k;
  unit = Trimmed(text.substr(k));
  return number;
}

std::string Clamped(long number, long low, long high) { return std::to_string(std::clamp(number, low, high)); }

// "N" or "Npx", low to high; nullopt for any other.
std::optional<std::string> Pixels(std::string_view text, long low, long high) {
  std::string_view unit;
  const std::optional<long> number = Number(text, unit);
  if (!number || !(unit.empty() || Lower(unit) == "px")) return std::nullopt;
  return Clamped(*number, low, high);
}

// Out of range is pulled in, not refused: "50.7%" gives "50%", "150%" gives "100%" and "3000"
// gives "2048". Another unit, as in "10em", drops the value.
std::optional<std::string> Length(std::string_view text) {
  std::string_view unit;
  const std::optional<long> number = Number(text, unit);
  if (number && unit == "%") return Clamped(*number, 1, 100) + "%";
  return Pixels(text, 1, kMaxPageLengthPixels);
}

// "#rgb", "#rrggbb" or a colour the view knows by name (an unknown name
// would cost it a warning each time).
std::optional<std::string> Colour(std::string_view text) {
  text = Trimmed(text);
  // The sizes 4 and 7 include the '#'. A hex colour keeps its case, while a name comes back in
  // lower case.
  if (!text.empty() && text[0] == '#' && (text.size() == 4 || text.size() == 7) &&
      std::all_of(text.begin() + 1, text.end(), IsHex))
    return std::string(text);
  const std::string name = Lower(text);
  if (OneOf(name, {"black", "silver", "gray", "grey", "white", "maroon", "red", "purple", "fuchsia", "green",
                   "lime", "olive", "yellow", "navy", "blue", "teal", "aqua", "orange", "brown", "pink", "gold",
                   "darkblue", "darkgreen", "darkred", "lightblue", "lightgreen", "lightyellow", "lightgray",
                   "lightgrey", "transparent"}))
    return name;
  return std::nullopt;
}

std::optional<std::string> Keyword(std::string_view text, std::initializer_list<std::string_view> words) {
  std::string word = Lower(Trimmed(text));
  if (OneOf(word, words)) return word;
  return std::nullopt;
}

std::optional<std::string> FontSize(std::string_view text) {
  text = Trimmed(text);
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  // The size test comes first, so back() is not reached on empty text. "+3" passes; "12" has two
  // characters but no sign and is refused.
  if (text.size() != (sign ? 2u : 1u) || text.back() < '1' || text.back() > '7') return std::nullopt;
  return std::string(text);
}

// Letters, digits, blanks, commas and hyphens, at most 64 characters.
std::optional<std::string> FontFace(std::string_view text) {
  text = Trimmed(text);
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) || c == ' ' || c == ',' || c == '-';
  });
  if (!plain || text.empty() || text.size() > 64) return std::nullopt;
  return std::string(text);
}

// A font size or face the page may still ask for.
std::optional<std::string> Budgeted(std::optional<std::string> value, bool isFace, PageFonts& fonts) {
  // Works on the checked and clamped text, so a refused value takes no place, and "60px" and
  // "90px" share the place of "48px".
  if (value && !(isFace ? fonts.keepFace(*value) : fonts.keepSize(*value))) return std::nullopt;
  return value;
}

std::optional<std::string> AttributeValue(Value kind, std::string_view text, PageFonts& fonts) {
  switch (kind) {
    case Value::Align:
      return Keyword(text, {"left", "center", "right", "justify"});
    case Value::VerticalAlign:
      return Keyword(text, {"top", "middle", "bottom"});
    case Value::Colour:
      return Colour(text);
    case Value::Border:
      return Pixels(text, 0, kMaxTableBorder);
    case Value::Spacing:
      return Pixels(text, 0, kMaxTableSpacing);
    case Value::Length:
      return Length(text);
    case Value::PictureLength:
      return Pixels(text, 1, kMaxPicturePixelsShown);
    case Value::Span:
      // The same function gives startCell the span it counts into the table's grid, so both clamp
      // alike.
      return std::to_string(ColumnSpan(text));
    case Value::FontSize:
      return Budgeted(FontSize(text), false, fonts);
    case Value::FontFace:
      return Budgeted(FontFace(text), true, fonts);
  }
  return std::nullopt;
}

// A declaration of a style attribute kept: its value as written anew.
std::optional<std::string> StyleValue(std::string_view property, std::string_view text, PageFonts& fonts) {
  if (property == "color" || property == "background-color") return Colour(text);
  if (property == "font-weight") return Keyword(text, {"normal", "bold"});
  if (property == "font-style") return Keyword(text, {"normal", "italic", "oblique"});
  if (property == "text-align") return Keyword(text, {"left", "center", "right", "justify"});
  if (property == "text-decoration") return Keyword(text, {"none", "underline", "overline", "line-through"});
  if (property == "font-size") {
    std::string_view unit;
    const std::optional<long> number = Number(text, unit);
    // The unit is part of the remembered text: "12px" and "12pt" take two places, from the same
    // list as the sizes of font elements. A bare number or another unit falls through to the
    // keywords and is refused.
    if (number && Lower(unit) == "px") return Budgeted(Clamped(*number, 6, 48) + "px", false, fonts);
    if (number && Lower(unit) == "pt") return Budgeted(Clamped(*number, 5, 36) + "pt", false, fonts);
    return Budgeted(Keyword(text, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"}),
                    false, fonts);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PageElement> FindPageElement(std::string_view name) {
  for (const PageElement& element : kElements)
    if (element.name == name) return element;
  return std::nullopt;
}

// Text without a leading number gives 1, "0" gives 1 and "40" gives 16. When a span does not fit,
// openCell begins a new row and does not test again, so kMaxColumnSpan must not exceed
// kMaxPageColumns.
int ColumnSpan(std::string_view value) {
  std::string_view unit;
  return static_cast<int>(std::clamp(Number(value, unit).value_or(1), 1L, static_cast<long>(kMaxColumnSpan)));
}

// The first distinct values win. With eight sizes held a ninth is refused, but the eight still
// pass wherever they are repeated.
bool PageFonts::keep(std::vector<std::string>& kept, const std::string& value, std::size_t most) {
  if (std::find(kept.begin(), kept.end(), value) != kept.end()) return true;
  if (kept.size() >= most) return false;
  kept.push_back(value);
  return true;
}

std::string KeptAttribute(std::string_view element, std::string_view attribute, std::string_view value,
                          PageFonts& fonts) {
  std::optional<std::string> kept;
  // The element is not checked for a style. With nothing kept, the loop below adds nothing either,
  // as kAttributes has no style row.
  if (attribute == "style") {
    const std::string style = KeptStyle(value, fonts);
    if (!style.empty()) kept = style;
  }
  for (const AttributeRule& rule : kAttributes)
    if (!kept && rule.attribute == attribute && ListHolds(rule.elements, element))
      kept = AttributeValue(rule.value, value, fonts);
  if (!kept) return {};
  // The name written is "style" or one from kAttributes, not free input. The leading blank lets
  // results be appended one after another behind a tag's name.
  return " " + std::string(attribute) + "=\"" + EscapeHtml(*kept) + "\"";
}

std::string KeptStyle(std::string_view style, PageFonts& fonts) {
  std::string kept;
  int declarations = 0;
  // Pieces count whether kept or not, even empty ones, so a long style costs at most 16 checks.
  while (!style.empty() && declarations < 16) {
    const std::size_t end = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, end);
    style.remove_prefix(std::min(end + 1, style.size()));
    ++declarations;
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string property = Lower(Trimmed(declaration.substr(0, colon)));
    std::string_view text = Trimmed(declaration.substr(colon + 1));
    // "color: Red !important" leaves "Red ", which Colour trims and lowers to "red"; with the mark
    // still there, the exact comparisons would refuse it.
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) text = text.substr(0, bang);
    if (const std::optional<std::string> value = StyleValue(property, text, fonts))
      kept += (kept.empty() ? "" : " ") + property + ": " + *value + ";";
  }
  return kept;
}

std::string KeptLinkAddress(std::string_view address) {
  address = Trimmed(address);
  const std::string lower = Lower(address.substr(0, 8));
  const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  const bool plain = std::all_of(address.begin(), address.end(), [](char c) {
    // Where char is signed, UTF-8 bytes above 0x7F would be negative without the cast and be
    // refused like control characters. Quotes and ampersands pass, so the caller has to escape the
    // result.
    return static_cast<unsigned char>(c) > ' ' && c != 0x7F;
  });
  return web && plain && address.size() <= 2048 ? std::string(address) : std::string();
}

// An ampersand that already begins an entity is escaped again, so text should pass through here
// once. Single quotes stay as they are, so an attribute value has to stand in double quotes, as
// KeptAttribute writes it.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace torvask
