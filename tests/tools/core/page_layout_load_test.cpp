/*
 * Checks the estimate that keeps pages away from the text view when laying them out would take too
 * long. MeasurePageLayout takes figures from the HTML text and FitsTheTextView turns them into a
 * yes or no. One test runs whole pages through both, the other looks at the table nesting alone,
 * where doubtful tags have to count towards the higher figure.
 */
#include "tools/core/page_layout_load.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvask;

namespace {

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}
// Each table sits in the single cell of the one around it, and inner ends up in the innermost
// cell.
std::string NestedTables(int depth, const std::string& inner = "x") {
  return Repeat("<table><tr><td>", depth) + inner + Repeat("</td></tr></table>", depth);
}
// Every level holds the previous one twice, so the size doubles while the nesting grows by one.
// Depth 8 gives 1 + 2 + ... + 128 = 255 tables, which is why it is refused although a plain
// nesting of 8 passes.
std::string TableTree(int depth) {
  std::string inner = "x";
  for (int i = 0; i < depth; ++i) inner = "<table><tr><td>" + inner + "</td><td>" + inner + "</td></tr></table>";
  return inner;
}

TEST(PageLayoutLoadTest, PagesTheTextViewCouldNotLayOutQuicklyAreRefused) {
  const std::string row = "<tr><td>registration</td><td>D-ABCD</td></tr>";
  // Some rows fix a limit from both sides: 8 nested tables pass and 9 do not, 400 KB of text
  // passes and 1 MB does not. Text in cells costs more than text outside them, so the same 5000
  // lines pass as paragraphs and fail as table rows.
  const struct {
    const char* name;
    std::string html;
    bool fits;
  } rows[] = {
      {"the default page", "<html><body><h4>regdata</h4><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">" +
                               Repeat(row, 60) + "</table></body></html>", true},
      {"8 tables inside one another", NestedTables(8), true},
      {"9 tables inside one another", NestedTables(9), false},
      {"40 tables inside one another", NestedTables(40), false},
      {"a tree of tables 8 deep", TableTree(8), false},
      {"a flat table of 200 KB", "<table>" + Repeat(row, 4500) + "</table>", false},
      {"text of 400 KB", Repeat("<p>registration D-ABCD owner somebody</p>", 10000), true},
      {"text of 1 MB", Repeat("<p>registration D-ABCD owner somebody</p>", 26000), false},
      {"a long text in 6 nested tables", NestedTables(6, std::string(16000, 'x')), false},
      {"130 nested lists", Repeat("<ul><li>", 65) + "x", false},
      {"a huge cell padding", "<table cellpadding=99999999><tr><td>a</td></tr></table>", false},
      {"a huge padding in a style", "<table><tr><td style=\"padding:99999999px\">a</td></tr></table>", false},
      {"a huge padding in a style sheet", "<style>td { padding: 99999999px }</style><table><tr><td>a</td></tr></table>",
       false},
      {"ten rows spanning 99999 columns", "<table>" + Repeat("<tr><td colspan=99999>a</td></tr>", 10) + "</table>",
       false},
      {"colours, fractions and long numbers in links",
       "<table bgcolor=\"#999999\" width=\"33.3333333%\"><tr><td><a href=\"http://x/12345678\">a</a></td></tr></table>",
       true},
      {"the same text outside cells", Repeat("<p>registration D-ABCD</p>", 5000), true},
      {"cells without a table are a table", Repeat("<tr><td>registration D-ABCD</td></tr>", 5000), false},
  };
  for (const auto& r : rows) EXPECT_EQ(FitsTheTextView(MeasurePageLayout(r.html)), r.fits) << r.name;
}

// End tags the view does not take as such end nothing, and a tag the view
// might take as a start counts as one.
TEST(PageLayoutLoadTest, OnlyEndTagsTheViewTakesEndATable) {
  const struct {
    const char* name;
    std::string middle;
    int nesting;
  } rows[] = {
      {"a plain end tag", "</table>", 1},
      {"an end tag in capitals with spaces before the name", "< /TABLE >", 1},
      {"an end tag in a comment", "<!-- </table> -->", 2},
      {"an end tag in a quoted attribute", "<a title='</table>'>", 2},
      {"an end tag in a declaration", "<!x </table>", 2},
      {"an end tag after a second '<'", "<</table>", 2},
      {"an end tag with a blank after the slash", "</ table>", 2},
      {"a start tag in a comment", "<!-- <table><tr><td> -->", 3},
  };
  for (const auto& r : rows) {
    // The middle part stands between two table starts. If it ends the first table, the second
    // opens at nesting 1; if it ends nothing, the second is at 2; if it counts as a start itself,
    // the second is at 3.
    const std::string html = "<table><tr><td>" + r.middle + "<table><tr><td>x";
    EXPECT_EQ(MeasurePageLayout(html).tableNesting, r.nesting) << r.name;
  }
  EXPECT_EQ(MeasurePageLayout("<table><tr><td>x</table" ).tableNesting, 1) << "no '>': not an end";
}

}  // namespace
