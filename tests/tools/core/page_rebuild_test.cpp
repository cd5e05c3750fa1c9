/*
 * Checks that RebuildPage turns any HTML into a small, well-formed page the text view can lay out.
 * Hostile pages are rebuilt and then read back by ShapeOf, which tokenizes the result and gathers
 * the figures that are compared with the limits of page_rules.h. Other tests compare the rebuilt
 * text byte for byte, follow the picture names that are returned beside the HTML, and check that a
 * shortened page carries the note.
 */
#include "tools/core/page_rebuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixtures/hostile_pages.h"
#include "tools/core/html_tokens.h"
#include "tools/core/page_rules.h"

using namespace torvask;
using hostile_pages::Repeat;

namespace {

// What the text view gets to lay out, read back from a rebuilt page: the
// figures the bounds are about, and whatever breaks a rule.
struct PageShape {
  std::size_t elements = 0;
  // The most elements open at one time, tables included. Elements without an end tag count in
  // elements but not here.
  std::size_t nesting = 0;
  int tableNesting = 0;
  std::size_t gridCells = 0;  // rows times the widest row, of every table
  std::size_t textBytes = 0;
  std::size_t longestRun = 0;  // characters without a place to break the line
  // Sets, because the limits are on how many different faces and sizes a page uses, not on how
  // often.
  std::set<std::string> faces, sizes;
  // One text for each broken rule, so an empty list means the page kept them all.
  std::vector<std::string> faults;
};

// Reads the leading digits and stops at the first other character: "100%" gives 100, while "+1"
// and an empty value give 0 and so stay under every bound.
long NumberIn(const std::string& value) {
  long n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Walks the tokens once, with a stack of open elements for the nesting and a second stack of
// tables for the cell counts. A fault is noted and the walk goes on, so the figures are filled in
// for a malformed page too.
PageShape ShapeOf(const std::string& html) {
  // Written out here as plain numbers, so a clamp that is loosened in the rebuilding code shows up
  // as a fault.
  static const std::map<std::string, long> kBounds = {
      {"width", 2048}, {"height", 1024}, {"cellpadding", 16}, {"cellspacing", 16},
      {"border", 8},   {"colspan", 16},  {"size", 8}};
  // An attribute outside this set is a fault whatever its value, so a new one that the rebuilding
  // lets through has to be added here as well.
  static const std::set<std::string> kAttributes = {"style", "align", "valign", "bgcolor", "border", "cellspacing",
                                                    "cellpadding", "width", "colspan", "color", "size", "face",
                                                    "src", "height", "href"};
  // These have no end tag, so pushing them on the stack would leave them open for good.
  static const std::set<std::string> kVoid = {"br", "hr", "img"};
  PageShape shape;
  std::vector<std::string> open;
  // row is the width of the row being filled, and widest is the largest such width so far in the
  // table.
  struct Grid {
    std::size_t rows = 0, widest = 0, row = 0;
  };
  std::vector<Grid> tables;
  // Kept across tokens: a tag does not end a run, so "ww<b>ww</b>" counts as 4. Even a new cell or
  // a <br> does not reset it, which makes the check stricter than the lines on screen.
  std::size_t run = 0;
  HtmlTokenizer tokens(html);
  HtmlToken token;
  while (tokens.next(token)) {
    if (token.kind == HtmlToken::Kind::Text) {
      shape.textBytes += token.text.size();
      for (std::size_t at = 0; at < token.text.size();) {
        // Steps by whole characters, so a two-byte letter adds 1 to the run, although it adds 2 to
        // textBytes.
        const auto [code, length] = CodePointAt(token.text, at);
        at += length;
        // 0x200B is the zero width space that the rebuilding puts into long words. Like a blank,
        // it starts the run again.
        run = code == ' ' || code == 0x200B ? 0 : run + 1;
        shape.longestRun = std::max(shape.longestRun, run);
      }
      continue;
    }
    if (token.kind == HtmlToken::Kind::EndTag) {
      // The element on top is popped even when the names differ, so one wrong end tag can bring
      // further faults after it.
      if (open.empty() || open.back() != token.name) shape.faults.push_back("unmatched </" + token.name + ">");
      if (!open.empty()) open.pop_back();
      if (token.name == "table" && !tables.empty()) {
        // Added only when the table ends. Three rows whose widest is 2 count as 6 cells, even if
        // the other rows are shorter.
        shape.gridCells += tables.back().rows * tables.back().widest;
        tables.pop_back();
      }
      continue;
    }
    ++shape.elements;
    for (const auto& [name, value] : token.attributes) {
      if (!kAttributes.count(name)) shape.faults.push_back("attribute " + name);
      const auto bound = kBounds.find(name);
      if (bound != kBounds.end() && NumberIn(value) > bound->second)
        shape.faults.push_back(name + "=" + value);
      // rfind with position 0 tests for a prefix. A picture may be named only by the page's own
      // scheme, never by a path or a web address.
      if (name == "src" && value.rfind("page-picture:", 0) != 0) shape.faults.push_back("src=" + value);
      if (name == "face") shape.faces.insert(value);
      // Only on a font element does size choose a font; elsewhere it is a length and must not
      // count as a font size.
      if (name == "size" && token.name == "font") shape.sizes.insert(value);
      // Takes the declaration up to its semicolon, or to the end of the value if there is none.
      // The "font-size: " part stays in the text, so a size set by style and one set by a font
      // element count as two.
      if (const std::size_t size = name == "style" ? value.find("font-size: ") : std::string::npos;
          size != std::string::npos)
        shape.sizes.insert(value.substr(size, value.find(';', size) - size));
      if (name == "style" && (value.find("margin") != std::string::npos || value.find("float") != std::string::npos ||
                              value.find("padding") != std::string::npos))
        shape.faults.push_back("style=" + value);
    }
    // The grid has to be pushed before any row or cell arrives, because those always count towards
    // the innermost open table.
    if (token.name == "table") tables.push_back({});
    if (token.name == "tr" && !tables.empty()) {
      ++tables.back().rows;
      tables.back().row = 0;
    }
    if ((token.name == "td" || token.name == "th") && !tables.empty()) {
      const std::string* span = token.attribute("colspan");
      // A cell counts as many columns as it spans, so a row of one cell with colspan 16 is 16
      // wide.
      tables.back().row += span ? std::size_t(NumberIn(*span)) : 1;
      tables.back().widest = std::max(tables.back().widest, tables.back().row);
    }
    if (kVoid.count(token.name)) continue;
    open.push_back(token.name);
    shape.nesting = std::max(shape.nesting, open.size());
    shape.tableNesting = std::max(shape.tableNesting, int(std::count(open.begin(), open.end(), "table")));
  }
  // Names just the innermost element left open, which is enough to fail the page.
  if (!open.empty()) shape.faults.push_back(open.back() + " left open");
  return shape;
}

// Stops after five faults, as a badly broken page could list thousands.
std::string Faults(const PageShape& shape) {
  std::string all;
  for (std::size_t k = 0; k < shape.faults.size() && k < 5; ++k) all += shape.faults[k] + "; ";
  return all;
}

// Every page a stylesheet may write comes out within the bounds: few
// elements, shallow, no number past its clamp, words broken, nothing that
// floats or takes a margin, well formed.
TEST(PageRebuildTest, HostilePagesComeOutWithinTheBounds) {
  for (const hostile_pages::Page& page : hostile_pages::LayoutPages()) {
    SCOPED_TRACE(page.name);
    // Nothing is expected of the input. The limits are checked on the output alone, so a new
    // hostile page needs no expected result of its own.
    const RebuiltPage rebuilt = RebuildPage(page.html);
    const PageShape shape = ShapeOf(rebuilt.html);
    EXPECT_TRUE(shape.faults.empty()) << Faults(shape);
    EXPECT_LE(shape.elements, kMaxPageElements + 2);  // and the note
    EXPECT_LE(shape.nesting, kMaxPageNesting);
    EXPECT_LE(shape.tableNesting, kMaxPageTableNesting);
    EXPECT_LE(shape.gridCells, kMaxPageCells);
    EXPECT_LE(shape.textBytes, kMaxPageTextBytes + 1 + kPageCutNote.size());  // the note after a blank
    EXPECT_LE(shape.longestRun, kMaxUnbrokenRun);
    EXPECT_LE(rebuilt.pictures.size(), kMaxPagePictures);
    EXPECT_LE(shape.faces.size(), kMaxPageFontFaces);
    EXPECT_LE(shape.sizes.size(), kMaxPageFontSizes);
  }
}

// The default page and what details pages write come out as they were
// meant: elements kept, implied ends written, text escaped, lengths clamped.
TEST(PageRebuildTest, WhatADetailsPageNeedsIsKept) {
  // The blanks count in the comparison: a line break between blocks comes out as one blank, while
  // those between rows and cells vanish. A refused link loses its tag but keeps its text. Pixels
  // and percentages have clamps of their own, so 99999 becomes 2048 and 250% becomes 100%. The
  // word of 70 letters is split into 32, 32 and 6.
  const struct {
    const char* name;
    std::string html;
    std::string rebuilt;
  } rows[] = {
      {"the default page",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head><body>\n"
       "<h4>regdata</h4>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
       "<tr>\n<td>registration</td>\n<td>D-ABCD</td>\n</tr>\n</table>\n</body></html>\n",
       " <h4>regdata</h4> <table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>registration</td>"
       "<td>D-ABCD</td></tr></table>  "},
      {"emphasis, fonts, colours and breaks",
       "<p align=center><b>B</b><i>I</i><font color=\"#FF0000\" size=\"+1\" face=\"Arial\">F</font><br>"
       "<span style=\"color: red; font-weight: bold; margin: 9px\">S</span><font color=\"nosuchcolour\">N</font></p>",
       "<p align=\"center\"><b>B</b><i>I</i><font color=\"#FF0000\" size=\"+1\" face=\"Arial\">F</font><br>"
       "<span style=\"color: red; font-weight: bold;\">S</span><font>N</font></p>"},
      {"web links only", "<a href=\"https://x.test/a?b=1&amp;c=2\">web</a><a href=\"file:///etc/passwd\">file</a>",
       "<a href=\"https://x.test/a?b=1&amp;c=2\">web</a>file"},
      {"cells and rows without their end tags, text between rows",
       "<table><tr><td>a<td>b<tr><th>c</table>", "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>"},
      {"text straight in a table gets a cell", "<table>t<tr><td>a</td></tr></table>",
       "<table><tr><td>t</td></tr><tr><td>a</td></tr></table>"},
      {"a paragraph ends where a block begins", "<p>a<p>b<div>c</div>",
       "<p>a</p><p>b</p><div>c</div>"},
      {"an end tag does not reach out of its cell", "<b><table><tr><td>x</b>y</td></tr></table>z</b>",
       "<b><table><tr><td>xy</td></tr></table>z</b>"},
      {"a self-closed cell is empty, a self-closed table past the nesting is nothing",
       "<table><tr><td/><td><table><tr><td><table/>y</td></tr></table>z</td></tr></table>",
       "<table><tr><td></td><td><table><tr><td>y</td></tr></table>z</td></tr></table>"},
      {"lengths clamped", "<table width=\"99999\" cellpadding=\"400\" border=\"30\"><tr><td colspan=\"500\" "
                          "width=\"250%\">a</td></tr></table>",
       "<table width=\"2048\" cellpadding=\"16\" border=\"8\"><tr><td colspan=\"16\" width=\"100%\">a</td></tr>"
       "</table>"},
      {"characters decoded and escaped again", "a &amp; b &lt;c&gt; &auml;&#246;&#xFC; &bogus; < x",
       "a &amp; b &lt;c&gt; \xC3\xA4\xC3\xB6\xC3\xBC &amp;bogus; &lt; x"},
      {"what loads or runs is gone",
       "<link rel=\"stylesheet\" href=\"/tmp/s.css\"><style>p{color:red}</style><script>alert(1)</script>"
       "<body background=\"/tmp/b.png\" onload=\"x()\"><p style=\"background-image:url(/tmp/b.png)\">t</p>",
       "<p>t</p>"},
      {"a long word gets places to break",
       std::string(70, 'w'), std::string(32, 'w') + "\xE2\x80\x8B" + std::string(32, 'w') + "\xE2\x80\x8B" +
                                 std::string(6, 'w')},
      {"control characters dropped, broken UTF-8 replaced", std::string("a\x01" "b\xFF" "c"),
       "ab\xEF\xBF\xBD" "c"},
  };
  for (const auto& row : rows) EXPECT_EQ(RebuildPage(row.html).html, row.rebuilt) << row.name;
}

// A picture is one of the page's folder, by a plain name; the page refers
// to it by a name of its own, whatever the page wrote.
TEST(PageRebuildTest, PicturesAreNamesOfThePagesFolder) {
  // The name is decoded before it is judged. That lets my%20plane.png through as a plain name, and
  // refuses %2Ftmp%2Fa.png because it turns into a path.
  const struct {
    const char* source;
    const char* file;  // nullptr: left out
  } rows[] = {
      {"a.png", "a.png"},          {"./a.png", "a.png"},         {"my%20plane.png", "my plane.png"},
      {"/tmp/a.png", nullptr},     {"../a.png", nullptr},        {"sub/a.png", nullptr},
      {"file:///tmp/a.png", nullptr}, {"http://x.test/a.png", nullptr}, {"C:\\a.png", nullptr},
      {"..", nullptr},             {"%2Ftmp%2Fa.png", nullptr},  {"", nullptr},
  };
  for (const auto& row : rows) {
    const RebuiltPage page = RebuildPage(std::string("<img src=\"") + row.source + "\" width=\"20\">");
    if (row.file) {
      ASSERT_EQ(page.pictures, std::vector<std::string>{row.file}) << row.source;
      // The number after the colon is the index into pictures, so the list and the HTML must be
      // used together.
      EXPECT_EQ(page.html, "<img src=\"page-picture:0\" width=\"20\">") << row.source;
    } else {
      // A refused picture leaves nothing behind, neither a list entry nor an empty img element.
      EXPECT_TRUE(page.pictures.empty()) << row.source;
      EXPECT_EQ(page.html, "") << row.source;
    }
  }
  std::string many;
  // Forty images name the files p0 to p19 twice over. The list stops at its limit and keeps the
  // order of the page, so entry 1 is p1.png.
  for (int i = 0; i < 40; ++i) many += "<img src=\"p" + std::to_string(i % 20) + ".png\">";
  const RebuiltPage page = RebuildPage(many);
  EXPECT_EQ(page.pictures.size(), kMaxPagePictures);
  EXPECT_EQ(page.pictures[1], "p1.png");
}

TEST(PageRebuildTest, APageCutShortSaysSo) {
  // Three rows go past a limit by exactly one. Flattened nesting keeps all its text, so it does
  // not count as a cut.
  const struct {
    const char* name;
    std::string html;
    bool cut;
  } rows[] = {
      {"a record's page", Repeat("<tr><td>registration</td><td>D-ABCD</td></tr>", 60), false},
      {"too many elements", Repeat("<b>x</b>", int(kMaxPageElements) + 1), true},
      {"too much text", std::string(kMaxPageTextBytes + 1, 'x'), true},
      {"too many cells", "<table>" + Repeat("<tr><td>a</td></tr>", int(kMaxPageCells) + 1) + "</table>", true},
      {"deep nesting is only flattened", Repeat("<div>", 100) + "x", false},
  };
  for (const auto& row : rows) {
    const RebuiltPage page = RebuildPage(row.html);
    EXPECT_EQ(page.cut, row.cut) << row.name;
    // The flag and the note must agree, or a reader would take a shortened page for the whole one.
    EXPECT_EQ(page.html.find(kPageCutNote) != std::string::npos, row.cut) << row.name;
  }
}

}  // namespace
