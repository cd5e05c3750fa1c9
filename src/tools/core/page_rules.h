#pragma once
// What a rebuilt details page (page_rebuild.h) may hold: the few elements
// a details page needs, and for each the attributes it keeps, every value
// checked and written anew, every length clamped. Anything else is not
// kept: an element's tags go, its content stays.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

inline constexpr std::size_t kMaxPageFontFaces = 4;
inline constexpr std::size_t kMaxPageFontSizes = 8;

// The fonts a page asks for. Each face or size the view has not used yet
// costs it a look-up in the system's fonts, so a page keeps a few distinct
// ones; a face or size past them is dropped.
class PageFonts {
 public:
  bool keepFace(const std::string& face) { return keep(faces_, face, kMaxPageFontFaces); }
  bool keepSize(const std::string& size) { return keep(sizes_, size, kMaxPageFontSizes); }

 private:
  static bool keep(std::vector<std::string>& kept, const std::string& value, std::size_t most);
  std::vector<std::string> faces_, sizes_;
};

// The attribute as the rebuilt page writes it, value checked and clamped:
// ` name="value"`; empty when the element does not keep it or the value
// does not pass. The picture's source and a link's address are the
// rebuilder's (they are not written here).
std::string KeptAttribute(std::string_view element, std::string_view attribute, std::string_view value,
                          PageFonts& fonts);

// The column span of a cell as written, 1 to kMaxColumnSpan.
int ColumnSpan(std::string_view value);

// A style attribute's declarations that a page keeps (colours, font weight,
// style and size, text alignment and decoration), values checked and
// clamped, as "name: value; ..."; empty when none is kept.
std::string KeptStyle(std::string_view style, PageFonts& fonts);

// A web address a link may keep (http or https, nothing the page could
// load); empty when it does not pass.
std::string KeptLinkAddress(std::string_view address);

// Text written into an attribute value or the page: &, <, > and " escaped.
std::string EscapeHtml(std::string_view text);

}  // namespace torvask
