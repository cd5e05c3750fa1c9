#include "tools/core/page_rebuild.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "tools/core/html_tokens.h"
#include "tools/core/page_rules.h"

namespace torvask {

namespace {

using Kind = PageElementKind;

// Zero-width space: a place where the view may break a line.
constexpr std::string_view kLineBreakChance = "\xE2\x80\x8B";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsBoundary(Kind kind) { return kind == Kind::Cell || kind == Kind::Table; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A picture's source as a file name of the page's folder: a plain name,
// percent escapes decoded, after an optional "./"; nullopt for anything
// with a folder, a drive or a scheme.
std::optional<std::string> PictureFileName(std::string_view source) {
  std::string name;
  for (std::size_t k = 0; k < source.size(); ++k) {
    const int high = k + 2 < source.size() ? HexValue(source[k + 1]) : -1;
    const int low = k + 2 < source.size() ? HexValue(source[k + 2]) : -1;
    if (source[k] == '%' && high >= 0 && low >= 0) {
      name += static_cast<char>(high * 16 + low);
      k += 2;
    } else {
      name += source[k];
    }
  }
  if (name.rfind("./", 0) == 0) name.erase(0, 2);
  const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
  });
  if (!plain || name.empty() || name == "." || name == ".." || name.size() > 255) return std::nullopt;
  return name;
}

struct OpenElement {
  PageElement element;
  std::size_t rows = 0;  // of a table
  int columns = 0;       // of a table: its widest row; of a row: its cells' spans
  std::size_t grid = 0;  // of a table: the cells the view gives it, counted in the page's
};

class PageBuilder {
 public:
  RebuiltPage build(std::string_view html) {
    HtmlTokenizer tokens(html);
    HtmlToken token;
    while (!page_.cut && tokens.next(token)) {
      if (token.kind == HtmlToken::Kind::Text) {
        text(token.text);
      } else if (const std::optional<PageElement> element = FindPageElement(token.name)) {
        if (token.kind == HtmlToken::Kind::EndTag) {
          end(*element);
        } else {
          const std::size_t opened = opened_;
          start(*element, token);
          // "<td/>" is an empty cell; a tag that opened nothing ends nothing either.
          if (token.selfClosing && opened_ > opened && open_.back().element.name == element->name)
            closeDownTo(open_.size() - 1);
        }
      }
    }
    closeDownTo(0);
    // After a blank, so the last word of the page does not run on into it.
    if (page_.cut) page_.html += " <p><i>" + std::string(kPageCutNote) + "</i></p>";
    return std::move(page_);
  }

 private:
  void start(const PageElement& element, const HtmlToken& token) {
    switch (element.kind) {
      case Kind::Cell:
        return startCell(element, token);
      case Kind::Row:
        if (const std::optional<std::size_t> table = innermost(Kind::Table, false)) {
          closeDownTo(*table + 1);
          openRow(*table, attributes(element, token));
        }
        return;
      case Kind::Table:
        if (tables_ >= kMaxPageTableNesting) return;
        if (flows()) {
          closeParagraph();
          open(element, attributes(element, token));
        }
        return;
      case Kind::ListItem:
        if (const std::optional<std::size_t> list = innermost(Kind::List, true)) {
          closeDownTo(*list + 1);
          open(element, attributes(element, token));
        }
        return;
      case Kind::Block:
      case Kind::List:
        if (flows()) {
          closeParagraph();
          open(element, attributes(element, token));
        }
        return;
      case Kind::Inline: {
        const std::string written = attributes(element, token);
        // A link without a web address is its text.
        if (element.name == "a" && written.find(" href=") == std::string::npos) return;
        if (flows()) open(element, written);
        return;
      }
      case Kind::Rule:
        if (flows()) {
          closeParagraph();
          writeVoid(element, attributes(element, token));
        }
        return;
      case Kind::LineBreak:
        if (flows()) writeVoid(element, {});
        return;
      case Kind::Picture:
        return picture(element, token);
    }
  }

  // An end tag closes the innermost open element of its name and all inside
  // it, but never reaches out of the cell or table it stands in (a table's
  // end tag reaches its table); without such an element it is nothing.
  void end(const PageElement& element) {
    for (std::size_t k = open_.size(); k-- > 0;) {
      const Kind kind = open_[k].element.kind;
      if (open_[k].element.name == element.name) {
        closeDownTo(k);
        return;
      }
      if (element.kind == Kind::Table) continue;
      if (kind == Kind::Table || (kind == Kind::Cell && element.kind != Kind::Row && element.kind != Kind::Cell))
        return;
    }
  }

  void startCell(const PageElement& element, const HtmlToken& token) {
    const std::optional<std::size_t> table = innermost(Kind::Table, false);
    if (!table) return;
    const bool inRow = open_.size() > *table + 1;
    closeDownTo(*table + (inRow ? 2 : 1));
    if (!inRow && !openRow(*table, {})) return;
    const std::string* span = token.attribute("colspan");
    openCell(*table, element, span ? ColumnSpan(*span) : 1, attributes(element, token));
  }

  // Text and elements go into a cell, never straight into a table or row:
  // a cell is opened for them there. False when none can be.
  bool flows() {
    if (open_.empty()) return true;
    const std::size_t top = open_.size() - 1;
    if (open_[top].element.kind == Kind::Table) return openRow(top, {}) && openCell(top, {"td", Kind::Cell}, 1, {});
    if (open_[top].element.kind == Kind::Row) return openCell(top - 1, {"td", Kind::Cell}, 1, {});
    return true;
  }

  // A new row of the table at `table`, which is the innermost open element.
  bool openRow(std::size_t table, const std::string& attributes) {
    if (!growTable(table, open_[table].rows + 1, std::max(open_[table].columns, 1))) return false;
    if (!open({"tr", Kind::Row}, attributes)) return false;
    ++open_[table].rows;
    return true;
  }

  // A cell of `span` columns in the open row of the table at `table`; a row
  // that would grow past kMaxPageColumns is ended and another one begun.
  bool openCell(std::size_t table, const PageElement& element, int span, const std::string& attributes) {
    if (open_[table + 1].columns + span > kMaxPageColumns) {
      closeDownTo(table + 1);
      if (!openRow(table, {})) return false;
    }
    const int columns = open_[table + 1].columns + span;
    if (!growTable(table, open_[table].rows, std::max(open_[table].columns, columns))) return false;
    if (!open(element, attributes)) return false;
    open_[table].columns = std::max(open_[table].columns, columns);
    open_[table + 1].columns = columns;
    return true;
  }

  // The view gives every row of a table as many cells as its widest row:
  // the grid's cells count against the page's.
  bool growTable(std::size_t table, std::size_t rows, int columns) {
    std::size_t& grid = open_[table].grid;
    const std::size_t after = rows * static_cast<std::size_t>(columns);
    if (after <= grid) return true;
    if (cells_ + after - grid > kMaxPageCells) return stop();
    cells_ += after - grid;
    grid = after;
    return true;
  }

  void closeParagraph() {
    for (std::size_t k = open_.size(); k-- > 0 && !IsBoundary(open_[k].element.kind);) {
      if (open_[k].element.name == "p") {
        closeDownTo(k);
        return;
      }
    }
  }

  // The innermost open element of that kind; with `withinCell` not outside
  // the cell or table the top element stands in.
  std::optional<std::size_t> innermost(Kind kind, bool withinCell) const {
    for (std::size_t k = open_.size(); k-- > 0;) {
      if (open_[k].element.kind == kind) return k;
      if (withinCell && IsBoundary(open_[k].element.kind)) break;
    }
    return std::nullopt;
  }

  std::string attributes(const PageElement& element, const HtmlToken& token) {
    std::string written;
    std::vector<std::string_view> seen;
    for (const auto& [name, value] : token.attributes) {
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      if (element.name == "a" && name == "href") {
        const std::string address = KeptLinkAddress(value);
        if (!address.empty()) written += " href=\"" + EscapeHtml(address) + "\"";
      } else {
        written += KeptAttribute(element.name, name, value, fonts_);
      }
    }
    return written;
  }

  void picture(const PageElement& element, const HtmlToken& token) {
    const std::string* source = token.attribute("src");
    const std::optional<std::string> file = source ? PictureFileName(*source) : std::nullopt;
    if (!file || pictureElements_ >= kMaxPagePictureElements) return;
    auto known = std::find(page_.pictures.begin(), page_.pictures.end(), *file);
    if (known == page_.pictures.end()) {
      if (page_.pictures.size() >= kMaxPagePictures) return;
      known = page_.pictures.insert(known, *file);
    }
    const std::size_t n = static_cast<std::size_t>(known - page_.pictures.begin());
    std::string written = " src=\"" + PagePictureName(n) + "\"";
    for (const char* length : {"width", "height"})
      if (const std::string* value = token.attribute(length)) written += KeptAttribute("img", length, *value, fonts_);
    if (flows() && writeVoid(element, written)) ++pictureElements_;
  }

  bool count() {
    if (elements_ >= kMaxPageElements) return stop();
    ++elements_;
    return true;
  }

  bool stop() {
    page_.cut = true;
    return false;
  }

  bool open(const PageElement& element, const std::string& attributes) {
    if (open_.size() >= kMaxPageNesting || !count()) return false;
    page_.html += "<" + std::string(element.name) + attributes + ">";
    open_.push_back({element});
    ++opened_;
    if (element.kind == Kind::Table) ++tables_;
    return true;
  }

  bool writeVoid(const PageElement& element, const std::string& attributes) {
    if (!count()) return false;
    page_.html += "<" + std::string(element.name) + attributes + ">";
    return true;
  }

  void closeDownTo(std::size_t size) {
    while (open_.size() > size) {
      page_.html += "</" + std::string(open_.back().element.name) + ">";
      if (open_.back().element.kind == Kind::Table) --tables_;
      open_.pop_back();
    }
  }

  // Text as the page writes it: valid UTF-8 without control characters,
  // escaped, with a chance to break the line in every long run.
  void text(std::string_view text) {
    const bool blank = std::all_of(text.begin(), text.end(), IsBlank);
    if (blank && !open_.empty() &&
        (open_.back().element.kind == Kind::Table || open_.back().element.kind == Kind::Row))
      return;
    if (!flows()) return;
    for (std::size_t at = 0; at < text.size();) {
      auto [code, length] = CodePointAt(text, at);
      at += length;
      if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029)
        code = code == '\t' || code == '\n' || code == '\r' || code >= 0x2028 ? ' ' : 0;
      if (code == 0) continue;
      if (!write(code)) return;
    }
  }

  bool write(std::uint32_t code) {
    const std::size_t before = page_.html.size();
    if (code == ' ') {
      run_ = 0;
      page_.html += ' ';
    } else {
      if (run_ == kMaxUnbrokenRun) {
        page_.html += kLineBreakChance;
        run_ = 0;
      }
      ++run_;
      if (code == '&') page_.html += "&amp;";
      else if (code == '<') page_.html += "&lt;";
      else if (code == '>') page_.html += "&gt;";
      else AppendUtf8(page_.html, code);
    }
    // The view lays out what stands in a table inside a table about twice
    // as often as other text: it counts twice.
    textBytes_ += (page_.html.size() - before) * (tables_ > 1 ? 2 : 1);
    if (textBytes_ <= kMaxPageTextBytes) return true;
    page_.html.resize(before);
    return stop();
  }

  RebuiltPage page_;
  std::vector<OpenElement> open_;
  PageFonts fonts_;
  std::size_t elements_ = 0;
  std::size_t cells_ = 0;
  std::size_t textBytes_ = 0;
  std::size_t pictureElements_ = 0;
  std::size_t run_ = 0;  // characters since the last chance to break the line
  int tables_ = 0;       // open
  std::size_t opened_ = 0;
};

}  // namespace

std::string PagePictureName(std::size_t n) { return "page-picture:" + std::to_string(n); }

RebuiltPage RebuildPage(std::string_view html) { return PageBuilder().build(html); }

}  // namespace torvask
