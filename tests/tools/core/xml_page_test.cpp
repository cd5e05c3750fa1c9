#include "tools/core/xml_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/temp_folder.h"
#include "traffic/core/aircraft_xml.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefault = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html"/>
  <xsl:template match="/"><p>default <xsl:value-of select="//registration"/></p></xsl:template>
</xsl:stylesheet>)";

constexpr const char* kBeside = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1"/>
  <xsl:template match="/"><p>beside <xsl:value-of select="//registeredowners"/></p></xsl:template>
</xsl:stylesheet>)";

class XmlPageTest : public ::testing::Test {
 protected:
  XmlPageTest() : dir(MakeTempFolder("xml-page")) {}
  ~XmlPageTest() override { fs::remove_all(dir); }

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
  const std::string head = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html"/>)";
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
  fs::remove(dir / "basestation.xsl");
  const fs::path huge = Record("huge.xml", std::string(kMaxDocumentBytes, 'R'));
  EXPECT_EQ(RenderXmlPage(huge, kDefault).outcome, XmlPage::Outcome::OverLimit);
}

TEST_F(XmlPageTest, MissingAndUnreadableDocuments) {
  EXPECT_EQ(RenderXmlPage(dir / "none.xml", kDefault).outcome, XmlPage::Outcome::Missing);
  Write(dir / "broken.xml", "<bml><unclosed></bml>");
  EXPECT_EQ(RenderXmlPage(dir / "broken.xml", kDefault).outcome, XmlPage::Outcome::Unreadable);
  EXPECT_EQ(RenderXmlPage(Record("ok.xml", "X"), "not a stylesheet").outcome,
            XmlPage::Outcome::Unreadable);
}

}  // namespace
