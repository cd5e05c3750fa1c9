/*
 * Renders XML records to HTML through RenderXmlPage and checks both the page and the bounds set on
 * what a stylesheet may read, spend and write. XmlPageTest writes a record and perhaps a
 * stylesheet into a temp folder, then renders in the test itself. StylesheetReachTest adds files
 * in and around the page's folder that must not show up, and mostly renders through RenderWatched,
 * a forked child that sends outcome and HTML back through a pipe. The stylesheet must be written
 * before each render, as it is looked for beside the record.
 */
#include "tools/core/xml_page.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "fixtures/hostile_pages.h"
#include "fixtures/temp_folder.h"
#include "traffic/core/aircraft_xml.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;

// Prints the word "default" before the registration, so a test can tell from the page which
// stylesheet was used; kBeside prints "beside" in the same way.
constexpr const char* kDefault = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html"/>
  <xsl:template match="/"><p>default <xsl:value-of select="//registration"/></p></xsl:template>
</xsl:stylesheet>)";

// Asks for ISO-8859-1 on purpose: the page is expected in UTF-8 whatever encoding the stylesheet
// names.
constexpr const char* kBeside = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1"/>
  <xsl:template match="/"><p>beside <xsl:value-of select="//registeredowners"/></p></xsl:template>
</xsl:stylesheet>)";

class XmlPageTest : public ::testing::Test {
 protected:
  XmlPageTest() : dir(MakeTempFolder("xml-page")) {}
  ~XmlPageTest() override { fs::remove_all(dir); }

  // Column 6 comes out as the registration element and column 21 as registeredowners. The second
  // holds an o-umlaut as the single Latin-1 byte F6, which has to reach the page as the two UTF-8
  // bytes C3 B6. The stream is closed on return, so the file is complete when the caller renders
  // it.
  fs::path Record(const std::string& name, const std::string& registration) {
    TSQLAircraft row;
    row.setColumn(6) = registration;
    row.setColumn(21) = "K\xF6ln";
    std::ofstream out(dir / name, std::ios::binary);
    WriteAircraftXml(out, row, "DLH4AB", "1000");
    return dir / name;
  }
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path dir;
};

TEST_F(XmlPageTest, DefaultStylesheetWhenNoneLiesBeside) {
  const XmlPage page = RenderXmlPage(Record("temp1.xml", "D-ABCD"), kDefault);
  ASSERT_EQ(page.outcome, XmlPage::Outcome::Rendered);
  EXPECT_NE(page.html.find("default D-ABCD"), std::string::npos) << page.html;
}

TEST_F(XmlPageTest, TheNamedStylesheetBesideTheDocument) {
  Write(dir / "basestation.xsl", kBeside);
  const XmlPage page = RenderXmlPage(Record("temp1.xml", "D-ABCD"), kDefault);
  ASSERT_EQ(page.outcome, XmlPage::Outcome::Rendered);
  EXPECT_NE(page.html.find("beside K\xC3\xB6ln"), std::string::npos) << "as UTF-8: " << page.html;
}

// The stylesheet named with "../" does exist in the folder above, so finding "default" shows that
// the name was refused. The page is still rendered, with the default in its place.
TEST_F(XmlPageTest, AStylesheetNameCannotLeaveTheFolder) {
  fs::create_directories(dir / "inner");
  Write(dir / "basestation.xsl", kBeside);
  Write(dir / "inner" / "page.xml",
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"../basestation.xsl\"?>\n"
        "<bml><registration>X</registration></bml>\n");
  const XmlPage page = RenderXmlPage(dir / "inner" / "page.xml", kDefault);
  ASSERT_EQ(page.outcome, XmlPage::Outcome::Rendered);
  EXPECT_NE(page.html.find("default X"), std::string::npos) << page.html;
}

// The entity names a file in the page's own folder, so being near is not enough for it to be read.
// The outcome is left open: the page may be rendered without the text or refused.
TEST_F(XmlPageTest, EntitiesAndNetworkAreNotFollowed) {
  Write(dir / "secret.txt", "SECRET");
  Write(dir / "page.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE bml [<!ENTITY s SYSTEM \"secret.txt\">]>\n"
        "<bml><registration>&s;</registration></bml>\n");
  const XmlPage page = RenderXmlPage(dir / "page.xml", kDefault);
  EXPECT_EQ(page.html.find("SECRET"), std::string::npos) << page.html;
}

// Stylesheets beside the page that would run for ever or grow without
// end, and a record too large to read: a short error, not a hang.
TEST_F(XmlPageTest, WorkAndSizeAreBounded) {
  // Left unclosed: each row appends its templates and the closing tag.
  const std::string head = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html"/>)";
  // The first row nests just 60 deep but makes two calls per level, about 2 to the power of 60 in
  // all, so a limit on depth alone would not stop it. The second nests without end. The third
  // makes up to 59 times 59, that is 3481, copies of a record of over 2000 characters, about 7 MB
  // of page.
  const struct {
    const char* name;
    std::string stylesheet;
  } rows[] = {
      {"calls itself twice per level", head + R"(
  <xsl:template match="/"><xsl:call-template name="t"><xsl:with-param name="d" select="0"/></xsl:call-template></xsl:template>
  <xsl:template name="t"><xsl:param name="d"/><xsl:if test="$d &lt; 60">
    <xsl:call-template name="t"><xsl:with-param name="d" select="$d + 1"/></xsl:call-template>
    <xsl:call-template name="t"><xsl:with-param name="d" select="$d + 1"/></xsl:call-template>
  </xsl:if></xsl:template>
</xsl:stylesheet>)"},
      {"calls itself without end", head + R"(
  <xsl:template match="/"><xsl:call-template name="t"/></xsl:template>
  <xsl:template name="t"><x><xsl:call-template name="t"/></x></xsl:template>
</xsl:stylesheet>)"},
      {"copies the record into a huge page", head + R"(
  <xsl:template match="/"><xsl:for-each select="(//node())[position() &lt; 60]">
    <xsl:for-each select="(//node())[position() &lt; 60]"><xsl:copy-of select="/"/></xsl:for-each>
  </xsl:for-each></xsl:template>
</xsl:stylesheet>)"},
  };
  const fs::path record = Record("temp1.xml", std::string(2000, 'R'));
  for (const auto& row : rows) {
    Write(dir / "basestation.xsl", row.stylesheet);
    const XmlPage page = RenderXmlPage(record, kDefault);
    EXPECT_EQ(page.outcome, XmlPage::Outcome::OverLimit) << row.name;
    EXPECT_EQ(page.html, "") << row.name;
  }
  // Without this the last costly stylesheet would still apply, and OverLimit would say nothing
  // about the size of the record.
  fs::remove(dir / "basestation.xsl");
  // The registration alone fills the limit, so the markup around it takes the file over.
  const fs::path huge = Record("huge.xml", std::string(kMaxDocumentBytes, 'R'));
  EXPECT_EQ(RenderXmlPage(huge, kDefault).outcome, XmlPage::Outcome::OverLimit);
}

TEST_F(XmlPageTest, MissingAndUnreadableDocuments) {
  EXPECT_EQ(RenderXmlPage(dir / "none.xml", kDefault).outcome, XmlPage::Outcome::Missing);
  Write(dir / "broken.xml", "<bml><unclosed></bml>");
  EXPECT_EQ(RenderXmlPage(dir / "broken.xml", kDefault).outcome, XmlPage::Outcome::Unreadable);
  // Here the record is good and the default stylesheet is not XML; that too counts as Unreadable.
  EXPECT_EQ(RenderXmlPage(Record("ok.xml", "X"), "not a stylesheet").outcome,
            XmlPage::Outcome::Unreadable);
}

}  // namespace

namespace {

// RenderXmlPage in a child of the test with an alarm and an address-space
// allowance of its own, so a render that hangs or swells fails the test
// instead of stalling it or the machine. nullopt: it did not end.
std::optional<XmlPage> RenderWatched(const fs::path& record) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  // The first number in statm is the size of the whole address space in pages.
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  // RLIMIT_AS counts all that is mapped, and the child starts with a copy of the parent's
  // mappings. The limit is therefore the present size plus 2 GB; a fixed figure could be used up
  // before the render starts.
  const rlim_t space = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (2ull << 30);
  const pid_t pid = ::fork();
  // The child leaves through _exit on every path, so neither the rest of the test nor the exit
  // handlers run a second time in the copy. If the alarm goes off, its signal ends the child, and
  // the parent sees that it did not exit normally.
  if (pid == 0) {
    ::close(fds[0]);
    const rlimit limit{space, space};
    ::setrlimit(RLIMIT_AS, &limit);
    ::alarm(60);
    const XmlPage page = RenderXmlPage(record, kDefault);
    // The outcome travels as the first byte, so even a refused page with no HTML gives an answer
    // of one byte, and an empty answer means that the child failed.
    const std::string answer = char(page.outcome) + page.html;
    for (std::size_t at = 0; at < answer.size();) {
      // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
      // ended.
      const ssize_t n = ::write(fds[1], answer.data() + at, answer.size() - at);
      if (n <= 0) ::_exit(1);
      at += std::size_t(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char buf[4096];
  // Read to the end before waiting: a page larger than the pipe's buffer would block the child in
  // write while the parent waited for it to exit. The end is seen only because the parent has
  // closed its own writing end.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n > 0)
      answer.append(buf, std::size_t(n));
    else if (errno != EINTR)
      break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) return std::nullopt;
  // The pictures do not cross the pipe and are left empty, so a test that looks at them has to
  // call RenderXmlPage itself.
  return XmlPage{XmlPage::Outcome(answer[0]), answer.substr(1), {}};
}

// The largest resident size of this process and of the children it reaped, in MB.
long PeakMegabytes(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  // Linux gives ru_maxrss in kilobytes. For children it is the largest single one, not their sum,
  // and it does not go down again, so earlier children count as well.
  return usage.ru_maxrss / 1024;
}

const std::string kHead = R"x(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html"/>
)x";
const std::string kTail = "</xsl:stylesheet>\n";

// The record's folder holds the page, its stylesheet and what that may
// read; the secret lies in the folder above.
class StylesheetReachTest : public XmlPageTest {
 protected:
  StylesheetReachTest() {
    fs::create_directories(dir / "page");
    Write(dir / "secret.txt", "SECRET-OUTSIDE");
    Write(dir / "secret.xml", "<s>SECRET-OUTSIDE</s>");
    Write(dir / "page" / "data.xml", "<d>DATA-INSIDE</d>");
    // An entity naming the file outside, from a file inside.
    Write(dir / "page" / "evil.xml",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY e SYSTEM \"../secret.txt\">]>\n<d>&e;</d>\n");
    // The XML declaration is cut from kHead because the document type has to stand between the
    // declaration and the root element, and a second declaration further down would make the file
    // malformed.
    Write(dir / "page" / "evil.xsl", "<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE xsl:stylesheet [<!ENTITY e SYSTEM \"../secret.txt\">]>\n" +
                                         kHead.substr(kHead.find("<xsl:stylesheet")) +
                                         "<xsl:template name=\"inc\"><p>&e;</p></xsl:template>\n" + kTail);
    fs::create_symlink(dir / "secret.xml", dir / "page" / "link.xml");
    // A hard link is a regular file whose path lies inside the folder, so resolving the path does
    // not give it away as a symbolic link would.
    fs::create_hard_link(dir / "secret.xml", dir / "page" / "hard.xml");
    // Folders whose paths begin as the page's does: neither is its folder.
    fs::create_directories(dir / "page-old");
    // A plain comparison of path beginnings would take "page-old" for part of "page".
    Write(dir / "page-old" / "data.xml", "<s>SECRET-BESIDE</s>");
    fs::create_directories(dir / "page" / "sub");
    Write(dir / "page" / "sub" / "data.xml", "<s>SECRET-BELOW</s>");
    record = dir / "page" / "temp1.xml";
    std::ofstream(record) << "<?xml version=\"1.0\"?>\n"
                             "<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>\n"
                             "<bml><registration>D-ABCD</registration></bml>\n";
  }
  // Replaces the stylesheet of the row before, so rows can share one folder and one record.
  std::optional<XmlPage> RenderWith(const std::string& body) {
    Write(dir / "page" / "basestation.xsl", kHead + body + kTail);
    return RenderWatched(record);
  }
  fs::path record;
};

// The raw strings carry the delimiter x because the bodies themselves hold a bracket followed by a
// quote, as after document('data.xml'), which would end a plain raw string.
TEST_F(StylesheetReachTest, ItReadsOnlyFilesOfItsOwnFolderWithoutEntities) {
  const std::string outside = (dir / "secret.xml").string();
  const struct {
    const char* name;
    std::string body;
    // "[]" means that the page came but document() gave it nothing; with nullptr the page may also
    // be refused as a whole, and just the absence of the secret is checked.
    const char* shown;  // what the page must show, when it is not refused
  } rows[] = {
      {"document() of a file inside", R"x(<xsl:template match="/"><p><xsl:value-of select="document('data.xml')"/></p></xsl:template>)x",
       "DATA-INSIDE"},
      {"document() of a file with an external entity",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('evil.xml')"/>]</p></xsl:template>)x", "[]"},
      {"include of a stylesheet with an external entity",
       R"x(<xsl:include href="evil.xsl"/><xsl:template match="/"><xsl:call-template name="inc"/></xsl:template>)x",
       nullptr},
      {"document() of the folder above",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('../secret.xml')"/>]</p></xsl:template>)x",
       nullptr},
      {"document() of an absolute file address",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('file://)x" + outside + R"x(')"/>]</p></xsl:template>)x",
       nullptr},
      {"document() of a link to a file outside",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('link.xml')"/>]</p></xsl:template>)x", "[]"},
      {"document() of a hard link to a file outside",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('hard.xml')"/>]</p></xsl:template>)x", "[]"},
      {"document() of a folder beside whose name begins as the folder's",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('../page-old/data.xml')"/>]</p></xsl:template>)x",
       nullptr},
      {"document() of a folder inside",
       R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('sub/data.xml')"/>]</p></xsl:template>)x", nullptr},
      {"import from the folder above", R"x(<xsl:import href="../secret.xml"/><xsl:template match="/"><p>x</p></xsl:template>)x",
       nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<XmlPage> page = RenderWith(row.body);
    ASSERT_TRUE(page) << "the page never came";
    // All the planted secrets begin with this word, so one search covers the files above, beside
    // and below the folder.
    EXPECT_EQ(page->html.find("SECRET"), std::string::npos) << page->html;
    if (row.shown) {
      EXPECT_NE(page->html.find(row.shown), std::string::npos) << page->html;
    }
  }
}

TEST_F(StylesheetReachTest, ANamedPipeIsNotWaitedFor) {
  // Opening a pipe for reading waits until someone opens it for writing, which nobody does here.
  for (const char* pipe : {"pipe.xml", "pipe.xsl"}) ASSERT_EQ(::mkfifo((dir / "page" / pipe).c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string body;
  } rows[] = {
      {"document()", R"x(<xsl:template match="/"><p>[<xsl:value-of select="document('pipe.xml')"/>]</p></xsl:template>)x"},
      {"include", R"x(<xsl:include href="pipe.xsl"/><xsl:template match="/"><p>x</p></xsl:template>)x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<XmlPage> page = RenderWith(row.body);
    ASSERT_TRUE(page) << "the page never came";
    // OverLimit would mean that the render sat waiting until its time ran out.
    EXPECT_NE(page->outcome, XmlPage::Outcome::OverLimit) << "refused at once, not stopped by the time limit";
  }
}

// The pictures a page names come only from its own folder, as plain
// regular files of one name within the cap; for any other it gets nothing.
TEST_F(StylesheetReachTest, PicturesComeOnlyFromTheFolderAsPlainFiles) {
  const fs::path outside = dir / "outside.png";
  Write(outside, "OUTSIDE");
  Write(dir / "page" / "inside.png", "INSIDE");
  fs::create_symlink(outside, dir / "page" / "link.png");
  fs::create_hard_link(outside, dir / "page" / "hard.png");
  // A link whose target can be read without end, so a reader that trusted the name would not
  // finish.
  fs::create_symlink("/dev/zero", dir / "page" / "zero.png");
  ASSERT_EQ(::mkfifo((dir / "page" / "pipe.png").c_str(), 0600), 0);
  // One byte above the cap, the smallest size that has to be refused.
  Write(dir / "page" / "large.png", std::string(kMaxPagePictureBytes + 1, 'L'));
  std::string html;
  // Eleven sources, of which just inside.png qualifies. Two of them spell out the full path of the
  // outside file, which matters for the last check.
  for (const std::string& source : {std::string("inside.png"), std::string("link.png"), std::string("hard.png"),
                                    std::string("zero.png"), std::string("pipe.png"), std::string("large.png"),
                                    std::string("missing.png"), outside.string(), std::string("../outside.png"),
                                    "file://" + outside.string(), std::string("/dev/zero")})
    html += "<img src=\"" + source + "\">";
  Write(dir / "page" / "basestation.xsl", hostile_pages::StylesheetWriting(html));
  // Called directly, since RenderWatched does not bring the pictures back.
  const XmlPage page = RenderXmlPage(record, kDefault);
  ASSERT_EQ(page.outcome, XmlPage::Outcome::Rendered);
  ASSERT_EQ(page.pictures.size(), 1u);
  // The picture goes by a name made from its position, not by the file name in the page.
  EXPECT_EQ(page.pictures[0].name, PagePictureName(0));
  EXPECT_EQ(page.pictures[0].data, "INSIDE");
  // The refused sources included the folder's full path, so it must have been taken out of the
  // HTML as well.
  EXPECT_EQ(page.html.find(dir.string()), std::string::npos) << page.html;
}

// Stylesheets whose work or memory would grow without end: each stops in
// the component's own limits with the short refusal, and this process
// grows not. The page's child stays near its 128 MB heap cap (some 150 MB
// resident, under the sanitizers some 300 MB); without the cap the copies
// alone reach some 850 MB within the child's second of CPU time.
TEST_F(StylesheetReachTest, EndlessOrSwellingWorkEndsTooCostly) {
  // Forty elements nested in one another. With two apply-templates per level the innermost is
  // visited 2 to the power of 39 times, although the record itself is tiny.
  std::string deep = "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>\n";
  for (int i = 0; i < 40; ++i) deep += "<n>";
  for (int i = 0; i < 40; ++i) deep += "</n>";
  // The last row starts with 8 characters and doubles them 31 times, which would be 16 GB of text;
  // it reaches for memory where the other two mainly pile up work and output.
  const struct {
    const char* name;
    std::string body;
    bool deepRecord;
  } rows[] = {
      {"two apply-templates per level over 40 levels",
       R"x(<xsl:template match="*"><x><xsl:apply-templates/><xsl:apply-templates/></x></xsl:template>)x", true},
      {"three nested for-each copying the record",
       R"x(<xsl:template match="/"><xsl:for-each select="//node()|//@*"><xsl:for-each select="//node()|//@*">
          <xsl:for-each select="//node()|//@*"><xsl:copy-of select="/"/></xsl:for-each></xsl:for-each></xsl:for-each></xsl:template>)x",
       false},
      {"a text doubled 31 times",
       R"x(<xsl:template match="/"><xsl:call-template name="d"><xsl:with-param name="s" select="'xxxxxxxx'"/>
          <xsl:with-param name="n" select="31"/></xsl:call-template></xsl:template>
          <xsl:template name="d"><xsl:param name="s"/><xsl:param name="n"/>
          <xsl:choose><xsl:when test="$n = 0"><xsl:value-of select="string-length($s)"/></xsl:when>
          <xsl:otherwise><xsl:call-template name="d"><xsl:with-param name="s" select="concat($s, $s)"/>
          <xsl:with-param name="n" select="$n - 1"/></xsl:call-template></xsl:otherwise></xsl:choose></xsl:template>)x",
       false},
  };
  // An ordinary record as WriteAircraftXml writes it, for the rows whose cost lies in the
  // stylesheet alone.
  std::ostringstream plain;
  TSQLAircraft aircraft;
  aircraft.setColumn(6) = "D-ABCD";
  WriteAircraftXml(plain, aircraft, "DLH4AB", "1000");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ofstream(record, std::ios::trunc) << (row.deepRecord ? deep : plain.str());
    const std::optional<XmlPage> page = RenderWith(row.body);
    ASSERT_TRUE(page) << "the page never came";
    EXPECT_EQ(page->outcome, XmlPage::Outcome::OverLimit);
    EXPECT_TRUE(page->html.empty());
    // The bound lies between the 300 MB or so that a capped child may reach and the 850 MB of
    // copies without the cap, so it fails if the cap is lost.
    EXPECT_LT(PeakMegabytes(RUSAGE_CHILDREN), 512);
  }
  EXPECT_LT(PeakMegabytes(RUSAGE_SELF), 512);
}

}  // namespace
