/*
 * Estimates in one pass over the markup how costly a page is to lay out, without building a tree.
 * LayoutReader alternates between text and tags, keeps a stack of open elements, and charges each
 * stretch of the page at a weight set by the current table depth. Start tags push through Open,
 * end tags pop through Close, and doubtful stretches go through OpensWithin, which can only push.
 * Reading ends at the end of the page or as soon as FitsTheTextView says no, so the figures of an
 * oversized page cover only the part read.
 */
#include "tools/core/page_layout_load.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace torvask {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == ':' || c == '-' || c == '_' ||
         c == '.';
}
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// These elements have no content and no end tag. If they went on the stack, a page with many line
// breaks would seem deeply nested.
bool IsVoid(std::string_view name) {
  static constexpr std::array<std::string_view, 18> kVoid = {
      "area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img",
      "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr"};
  return std::find(kVoid.begin(), kVoid.end(), name) != kVoid.end();
}
// Attributes the layout never reads a length from.
bool CarriesNoLength(std::string_view attribute) {
  static constexpr std::array<std::string_view, 6> kNames = {"href", "src", "name", "id", "title", "alt"};
  return std::find(kNames.begin(), kNames.end(), attribute) != kNames.end();
}
bool IsCell(std::string_view name) { return name == "td" || name == "th" || name == "tr"; }

// The page read as the view reads it: every '<' starts a tag that runs to
// the next '>' (outside quotes in a start tag), "<!--" a comment to "-->".
class LayoutReader {
 public:
  // Holds only a view, so the page text must outlive the reader.
  explicit LayoutReader(std::string_view html) : html_(html) {}

  PageLayoutLoad Read() {
    std::size_t at = 0;
    // Each pass moves forward, because Tag returns a position past its '<'. The bounds are checked
    // between stretches, so the weight can pass its bound by one whole stretch.
    while (at < html_.size() && FitsTheTextView(load_)) {
      const std::size_t lt = std::min(html_.find('<', at), html_.size());
      Text(html_.substr(at, lt - at));
      at = lt < html_.size() ? Tag(lt) : lt;
    }
    return load_;
  }

 private:
  // A cell outside any table makes a table of its own in the view.
  std::uint64_t Weight() const {
    // Gives 1 outside tables, 4 in one table, 8 in two and 512 in eight. The cap at one level over
    // the bound keeps the shift small however deep the page nests; by then the page is refused
    // anyway.
    const int tables = std::min(std::max(tables_, cells_ > 0 ? 1 : 0), kMaxTableNesting + 1);
    return tables == 0 ? 1 : std::uint64_t{1} << (tables + 1);
  }

  void Text(std::string_view text) {
    load_.weight += text.size() * Weight();
    // The text of a style sheet can hold lengths, while numbers in ordinary text are not checked.
    if (!open_.empty() && open_.back() == "style") CheckNumbers(text);
  }

  // The position after the tag that starts at `lt`.
  std::size_t Tag(std::size_t lt) {
    std::size_t k = lt + 1;
    while (k < html_.size() && IsSpace(html_[k])) ++k;
    const std::string_view rest = html_.substr(k);
    if (rest.substr(0, 3) == "!--") {
      const std::size_t end = html_.find("-->", k + 3);
      // Whether the view ends an unended comment is not known: it ends nothing.
      return Skipped(lt, end == std::string_view::npos ? html_.size() : end + 3);
    }
    // Declarations and processing instructions end at the first '>', whether or not it stands in
    // quotes.
    if (rest.substr(0, 1) == "!" || rest.substr(0, 1) == "?") return Skipped(lt, AfterNext('>', k));
    if (rest.substr(0, 1) == "/") return EndTag(lt, k + 1);
    return StartTag(lt, k);
  }

  std::size_t AfterNext(char c, std::size_t from) const {
    const std::size_t at = html_.find(c, from);
    return at == std::string_view::npos ? html_.size() : at + 1;
  }

  // A stretch whose end tags the view may not take: whatever might open
  // there counts as open, nothing as ended.
  std::size_t Skipped(std::size_t from, std::size_t to) {
    const std::string_view part = html_.substr(from, to - from);
    load_.weight += part.size() * Weight();
    // Leaves out the stretch's own '<', so only tags inside it are opened: "<!--<table>-->" counts
    // one table. The weight above is charged before that, at the outer depth.
    OpensWithin(part.substr(1));
    return to;
  }

  std::size_t EndTag(std::size_t lt, std::size_t nameAt) {
    std::size_t k = nameAt;
    while (k < html_.size() && IsNameChar(html_[k])) ++k;
    const std::size_t gt = html_.find('>', k);
    // An end tag that never closes ends nothing, and the rest of the page is treated as doubtful.
    if (gt == std::string_view::npos) return Skipped(lt, html_.size());
    load_.weight += (gt + 1 - lt) * Weight();
    OpensWithin(html_.substr(k, gt - k));
    // The name keeps any prefix here while StartTag strips it, so "<x:table>" opens a table that
    // "</x:table>" does not end. Closing comes after the weight is added, so the end tag is
    // charged at the inner depth.
    if (k > nameAt) Close(Lower(html_.substr(nameAt, k - nameAt)));
    return gt + 1;
  }

  std::size_t StartTag(std::size_t lt, std::size_t nameAt) {
    std::size_t k = nameAt;
    while (k < html_.size() && IsNameChar(html_[k])) ++k;
    std::string name = Lower(html_.substr(nameAt, k - nameAt));
    // Turns "x:table" into "table". Without a colon npos + 1 wraps to 0 and nothing is erased.
    name.erase(0, name.find_last_of(':') + 1);
    std::uint64_t span = 1;
    for (;;) {
      while (k < html_.size() && IsSpace(html_[k])) ++k;
      if (k >= html_.size() || html_[k] == '>') break;
      const std::size_t attributeAt = k;
      while (k < html_.size() && !IsSpace(html_[k]) && html_[k] != '=' && html_[k] != '>') ++k;
      // A stray '=' where a name should start would stop the scan at once; taking it as a name of
      // one character keeps the loop moving.
      if (k == attributeAt) ++k;
      const std::string attribute = Lower(html_.substr(attributeAt, k - attributeAt));
      while (k < html_.size() && IsSpace(html_[k])) ++k;
      if (k >= html_.size() || html_[k] != '=') continue;
      ++k;
      while (k < html_.size() && IsSpace(html_[k])) ++k;
      std::size_t valueAt = k, valueEnd = k;
      if (k < html_.size() && (html_[k] == '"' || html_[k] == '\'')) {
        valueAt = k + 1;
        // A quoted value may contain '>' without ending the tag. If the closing quote is missing,
        // the value runs to the end of the page.
        valueEnd = std::min(html_.find(html_[k], valueAt), html_.size());
        k = std::min(valueEnd + 1, html_.size());
      } else {
        while (k < html_.size() && !IsSpace(html_[k]) && html_[k] != '>') ++k;
        valueEnd = k;
      }
      const std::string_view value = html_.substr(valueAt, valueEnd - valueAt);
      // A '<' inside a value may be taken as a tag by the view, so title="<table>" counts as an
      // open table.
      OpensWithin(value);
      if (!CarriesNoLength(attribute)) CheckNumbers(value);
      // A span of 0 or one without digits counts as 1, and a huge one is capped so that the
      // multiplication in Open stays small.
      if (attribute == "colspan") span = std::max<std::uint64_t>(1, std::min(NumberAt(value), kMaxMarkupNumber));
    }
    const std::size_t end = std::min(k + 1, html_.size());
    load_.weight += (end - lt) * Weight();
    if (!name.empty()) Open(std::move(name), span);
    return end;
  }

  void Open(std::string name, std::uint64_t span) {
    if (IsVoid(name)) return;
    if (name == "table") load_.tableNesting = std::max(load_.tableNesting, ++tables_);
    if (IsCell(name)) ++cells_;
    // Charged after the counters are raised, so the cell pays at its own depth: colspan 3 in a
    // single table adds 3 * 4 = 12. A cell outside any table pays the same.
    if (name == "td" || name == "th") load_.weight += span * Weight();
    open_.push_back(std::move(name));
    load_.elementNesting = std::max(load_.elementNesting, static_cast<int>(open_.size()));
  }

  // Ends the innermost open element of that name and every one inside it;
  // an end tag without an open element is nothing.
  void Close(const std::string& name) {
    const auto found = std::find(open_.rbegin(), open_.rend(), name);
    if (found == open_.rend()) return;
    // base() points one past the element found, so the step back lands on the element itself. With
    // table, tr, td and b open, "</tr>" removes the last three, and cells_ falls by 2 while
    // tables_ stays.
    const auto from = found.base() - 1;
    for (auto it = from; it != open_.end(); ++it) {
      if (*it == "table") --tables_;
      if (IsCell(*it)) --cells_;
    }
    open_.erase(from, open_.end());
  }

  void OpensWithin(std::string_view text) {
    // The search resumes right after each '<', so tags within tags are found as well. End tags
    // give an empty name at the '/' and change nothing.
    for (std::size_t lt = text.find('<'); lt != std::string_view::npos; lt = text.find('<', lt + 1)) {
      std::size_t k = lt + 1;
      while (k < text.size() && IsSpace(text[k])) ++k;
      const std::size_t nameAt = k;
      while (k < text.size() && IsNameChar(text[k])) ++k;
      std::string name = Lower(text.substr(nameAt, k - nameAt));
      name.erase(0, name.find_last_of(':') + 1);
      if (!name.empty()) Open(std::move(name), 1);
    }
  }

  // The number at the start of the text, saturated above the bound.
  static std::uint64_t NumberAt(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && IsSpace(text[k])) ++k;
    std::uint64_t number = 0;
    // Capping at every step keeps the value within kMaxMarkupNumber, so a digit run of any length
    // cannot overflow.
    for (; k < text.size() && IsDigit(text[k]); ++k)
      number = std::min(number * 10 + static_cast<std::uint64_t>(text[k] - '0'), kMaxMarkupNumber);
    return number;
  }

  // Colours and character references (after '#') are no lengths, nor are
  // the digits after a decimal point.
  void CheckNumbers(std::string_view text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
      const char before = k > 0 ? text[k - 1] : ' ';
      // Reads each run of digits once, from its first digit. In "#123456" the 1 is skipped for the
      // '#' and the others for the digit before them.
      if (!IsDigit(text[k]) || IsDigit(before) || before == '#' || before == '.') continue;
      if (NumberAt(text.substr(k)) >= kMaxMarkupNumber) load_.hugeNumber = true;
    }
  }

  std::string_view html_;
  PageLayoutLoad load_;
  // Innermost element last. tables_ and cells_ count the entries of this stack, with "tr" among
  // the cells, so only Open and Close may change the three.
  std::vector<std::string> open_;
  int tables_ = 0;
  int cells_ = 0;
};

}  // namespace

PageLayoutLoad MeasurePageLayout(std::string_view html) { return LayoutReader(html).Read(); }

// The bounds themselves still fit: eight nested tables pass, nine do not.
bool FitsTheTextView(const PageLayoutLoad& load) {
  return load.tableNesting <= kMaxTableNesting && load.elementNesting <= kMaxElementNesting &&
         load.weight <= kMaxLayoutWeight && !load.hugeNumber;
}

}  // namespace torvask
