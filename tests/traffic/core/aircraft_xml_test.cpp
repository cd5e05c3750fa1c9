/*
 * Checks the XML record written from an aircraft's database row and the shorter skeleton written
 * when there is no row. Both writers send text to a stream, which the tests compare with the
 * wanted lines, split with Lines or hand to libxml2 as an independent judge of well-formedness.
 * The layout is fixed down to line ends and trailing blanks, so changing an element in a writer
 * means changing the expected text here too. The value escaping is tested through whole documents
 * and on its own through XmlText.
 */
#include "traffic/core/aircraft_xml.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <sstream>
#include <string>
#include <vector>

using namespace torvask;

namespace {

// Splits at CR LF only, so a lone CR or LF stays inside its line. Text after the last CR LF is not
// returned, which is why the leftover is checked.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Each column holds its own number, so a column written into another element shows up in the
// output as, say, c7 where c6 belongs.
TSQLAircraft RowOfColumnNumbers() {
  TSQLAircraft row;
  row.found = true;
  for (int i = 0; i < TSQLAircraft::kColumns; ++i) row.setColumn(i) = "c" + std::to_string(i);
  return row;
}

// Without the recover option libxml2 returns null for a document that is not well-formed, and
// xmlFreeDoc accepts null. The other options forbid network access and keep parser messages out of
// the test log.
bool WellFormed(const std::string& document) {
  xmlDoc* doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "record.xml",
                              nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

TEST(AircraftXmlTest, RecordIsTheFiftyNineLinesOfTheRow) {
  std::ostringstream out;
  WriteAircraftXml(out, RowOfColumnNumbers(), "DLH4AB", "1000");
  // Byte for byte: each line ended by CR LF.
  std::string expected;
  // The blanks after previousid, genericname, yearbuilt and PictureURL3 belong to the format and
  // must stay. The callsign and squawk come from the arguments, not from the row.
  for (const char* line : {
           "<?xml version=\"1.0\"?>",
           "<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>",
           "<bml>",
           "<transmission>",
           "<modes>c3</modes>",
           "<country>c5</country>",
           "</transmission>",
           "<regdata>",
           "<registration>c6</registration>",
           "<currentregdate>c7</currentregdate>",
           "<previousid>c8</previousid> ",
           "<firstregdate>c9</firstregdate>",
           "<status>c10</status>",
           "<deregdate>c11</deregdate>",
           "<manufacturer>c12</manufacturer>",
           "<ICAOTypeCode>c13</ICAOTypeCode>",
           "<type>c14</type>",
           "<serialno>c15</serialno>",
           "<popularname>c16</popularname>",
           "<genericname>c17</genericname> ",
           "<aircraftclass>c18</aircraftclass>",
           "<engines>c19</engines>",
           "<ownershipstatus>c20</ownershipstatus>",
           "<registeredowners>c21</registeredowners>",
           "<mtow>c22</mtow>",
           "<totalhours>c23</totalhours>",
           "<yearbuilt>c24</yearbuilt> ",
           "<cofacategory>c25</cofacategory>",
           "<cofaexpiry>c26</cofaexpiry>",
           "<user>",
           "<notes>c27</notes>",
           "<Interested>c28</Interested>",
           "<UserTag>c29</UserTag>",
           "<InfoURL>c30</InfoURL>",
           "<PictureURL1>c31</PictureURL1>",
           "<PictureURL2>c32</PictureURL2>",
           "<PictureURL3>c33</PictureURL3> ",
           "<UserString1>c34</UserString1>",
           "<UserString2>c35</UserString2>",
           "<UserString3>c36</UserString3>",
           "<UserString4>c37</UserString4>",
           "<UserString5>c38</UserString5>",
           "<UserBool1>c39</UserBool1>",
           "<UserBool2>c40</UserBool2>",
           "<UserBool3>c41</UserBool3>",
           "<UserBool4>c42</UserBool4>",
           "<UserBool5>c43</UserBool5>",
           "<UserInt1>c44</UserInt1>",
           "<UserInt2>c45</UserInt2>",
           "<UserInt3>c46</UserInt3>",
           "<UserInt4>c47</UserInt4>",
           "<UserInt5>c48</UserInt5>",
           "</user>",
           "</regdata>",
           "<currentflight>",
           "<callsign>DLH4AB</callsign>",
           "<squawk>1000</squawk>",
           "</currentflight>",
           "</bml>",
       })
    expected += std::string(line) + "\r\n";
  EXPECT_EQ(out.str(), expected);
  // The "<" is part of the search because c40 to c47 also begin with c4. Only the complete value
  // c4 is followed directly by a closing tag.
  EXPECT_EQ(out.str().find("c4<"), std::string::npos) << "column 4 is not written";
  EXPECT_TRUE(WellFormed(out.str()));
}

TEST(AircraftXmlTest, EmptyRowGivesEmptyElements) {
  std::ostringstream out;
  WriteAircraftXml(out, TSQLAircraft{}, "", "");
  const std::vector<std::string> lines = Lines(out.str());
  // An empty value keeps its element, so the line count equals that of a full record and fixed
  // line indexes stay valid.
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines[8], "<registration></registration>");
  EXPECT_EQ(lines[10], "<previousid></previousid> ");
}

TEST(AircraftXmlTest, SkeletonOfAnAircraftWithoutRow) {
  std::ostringstream out;
  WriteAircraftSkeleton(out, "3C6444", "Germany");
  const std::vector<std::string> lines = Lines(out.str());
  // The skeleton is not just an empty record: it has no ICAOTypeCode, puts user after regdata
  // instead of inside it, adds history, and writes most empty elements in the short form.
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\"?>",
      "<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>",
      "<bml>", "<transmission>", "<modes>3C6444</modes>", "<country>Germany</country>",
      "</transmission>", "<regdata>", "<registration></registration>", "<currentregdate/>",
      "<previousid/>", "<firstregdate/>", "<status/>", "<deregdate/>", "<manufacturer/>",
      "<type/>", "<serialno/>", "<popularname/>", "<genericname/>", "<aircraftclass/>",
      "<engines/>", "<ownershipstatus/>", "<registeredowners/>", "<mtow/>", "<totalhours/>",
      "<yearbuilt/>", "<cofacategory/>", "<cofaexpiry/>", "</regdata>", "<user>",
      "<notes></notes>", "</user>", "<history/>", "</bml>"};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(WellFormed(out.str()));
}

TEST(AircraftXmlTest, HostileValuesStillGiveAWellFormedDocument) {
  // The explicit length 8 keeps the NUL and the text behind it, where a plain literal would end
  // after "nul". The bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252, so a converter
  // needs a rule for them.
  const std::string hostile[] = {
      "AT&T <b>\"x\"</b>", "]]>", "</registration><injected/>", "tab\there\r\nnew line",
      std::string("nul\0byte", 8), "\x81\x8D\x8F\x90\x9D undefined", "K\xF6ln \x80 \xFF",
      "&amp; &#0; &#x1;"};
  for (const std::string& value : hostile) {
    SCOPED_TRACE(value);
    TSQLAircraft row;
    // Every column gets the value, and so do the callsign, squawk, address and country below, so a
    // single element written without XmlText is enough to fail the test.
    for (int i = 0; i < TSQLAircraft::kColumns; ++i) row.setColumn(i) = value;
    std::ostringstream record, skeleton;
    WriteAircraftXml(record, row, value, value);
    WriteAircraftSkeleton(skeleton, value, value);
    EXPECT_TRUE(WellFormed(record.str())) << record.str();
    EXPECT_TRUE(WellFormed(skeleton.str())) << skeleton.str();
    // One of the values contains CR LF. If it were written through, each element holding it would
    // add a line and the count would pass 59.
    EXPECT_EQ(Lines(record.str()).size(), 59u) << "no value breaks a line";
  }
}

TEST(AircraftXmlTest, ValueTexts) {
  // Values are read as single-byte text and written as UTF-8, so F6 becomes the pair C3 B6. Tabs
  // and line ends are dropped, not replaced by a blank.
  const std::pair<std::string, std::string> cases[] = {
      {"D-ABCD", "D-ABCD"},
      {"A&B", "A&amp;B"},
      {"<x>", "&lt;x&gt;"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"K\xF6ln", "K\xC3\xB6ln"},
      {"a\tb\r\nc", "abc"},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(XmlText(value), want) << value;
}

}  // namespace
