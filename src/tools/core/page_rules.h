#pragma once
// What a rebuilt details page (page_rebuild.h) may hold: the few elements
// a details page needs, and for each the attributes it keeps, every value
// checked and written anew, every length clamped. Anything else is not
// kept: an element's tags go, its content stays.
#include <optional>
#include <string>
#include <string_view>

namespace torvask {

// How an element takes part in the page's structure.
enum class PageElementKind {
  Inline,     // b, i, font, span, a, ...
  Block,      // p, div, h1-h6, center
  List,       // ul, ol
  ListItem,   // li
  Table,      // table
  Row,        // tr
  Cell,       // td, th
  LineBreak,  // br
  Rule,       // hr
  Picture,    // img
};

struct PageElement {
  std::string_view name;
  PageElementKind kind;
};

// The element of that (lower-case) name; nullopt when it is not kept.
std::optional<PageElement> FindPageElement(std::string_view name);

// Lengths a page may give, clamped to these.
inline constexpr int kMaxPageLengthPixels = 2048;   // widths of tables and cells
inline constexpr int kMaxPicturePixelsShown = 1024;  // width and height of a picture
inline constexpr int kMaxTableSpacing = 16;         // cellpadding, cellspacing
inline constexpr int kMaxTableBorder = 8;
inline constexpr int kMaxColumnSpan = 16;

// The attribute as the rebuilt page writes it, value checked and clamped:
// ` name="value"`; empty when the element does not keep it or the value
// does not pass. The picture's source, a link's address and a font's face
// are the rebuilder's (they are not written here).
std::string KeptAttribute(std::string_view element, std::string_view attribute, std::string_view value);

// The column span of a cell as written, 1 to kMaxColumnSpan.
int ColumnSpan(std::string_view value);

// A style attribute's declarations that a page keeps (colours, font weight,
// style and size, text alignment and decoration), values checked and
// clamped, as "name: value; ..."; empty when none is kept.
std::string KeptStyle(std::string_view style);

// A font face as written (letters, digits, blanks, commas, hyphens, at most
// 64 characters); empty when it does not pass.
std::string KeptFontFace(std::string_view face);

// A web address a link may keep (http or https, nothing the page could
// load); empty when it does not pass.
std::string KeptLinkAddress(std::string_view address);

// Text written into an attribute value or the page: &, <, > and " escaped.
std::string EscapeHtml(std::string_view text);

}  // namespace torvask
