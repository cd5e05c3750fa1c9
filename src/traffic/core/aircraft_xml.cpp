/*
 * Writes an aircraft's record to a stream as XML, line by line, either from a database row or as a
 * skeleton. Two tables pair element names with row columns by position, and Columns walks them.
 * Row values and caller texts all pass through Element, which escapes them with XmlText, while tag
 * names and fixed lines go out raw. Nothing here tests the stream, so callers learn of a failed
 * write from its state.
 */
#include "traffic/core/aircraft_xml.h"

#include <array>

#include "platform/cp1252.h"

namespace torvask {

namespace {

// The stream should be opened in binary mode: text mode on Windows would expand the LF again and
// give CR CR LF.
constexpr const char* kEol = "\r\n";
// Without a declared encoding XML readers assume UTF-8, which is why XmlText converts.
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>";
constexpr const char* kStylesheet = "<?xml-stylesheet type=\"text/xsl\" href=\"basestation.xsl\"?>";

struct ColumnElement {
  const char* name;
  bool blankAfter;  // the closing tag is followed by one blank
};

// Columns 6 to 26, the registration data.
constexpr std::array<ColumnElement, 21> kRegData{{
    {"registration", false}, {"currentregdate", false}, {"previousid", true},
    {"firstregdate", false}, {"status", false}, {"deregdate", false},
    {"manufacturer", false}, {"ICAOTypeCode", false}, {"type", false},
    {"serialno", false}, {"popularname", false}, {"genericname", true},
    {"aircraftclass", false}, {"engines", false}, {"ownershipstatus", false},
    {"registeredowners", false}, {"mtow", false}, {"totalhours", false},
    {"yearbuilt", true}, {"cofacategory", false}, {"cofaexpiry", false}}};
// Entry k of kRegData is read from column 6 + k, so "status", entry 4, is column 10. Inserting or
// moving an entry shifts the columns of those after it.
constexpr int kRegDataFirstColumn = 6;

// Columns 27 to 48, the user's own fields.
constexpr std::array<ColumnElement, 22> kUserData{{
    {"notes", false}, {"Interested", false}, {"UserTag", false}, {"InfoURL", false},
    {"PictureURL1", false}, {"PictureURL2", false}, {"PictureURL3", true},
    {"UserString1", false}, {"UserString2", false}, {"UserString3", false},
    {"UserString4", false}, {"UserString5", false}, {"UserBool1", false},
    {"UserBool2", false}, {"UserBool3", false}, {"UserBool4", false}, {"UserBool5", false},
    {"UserInt1", false}, {"UserInt2", false}, {"UserInt3", false}, {"UserInt4", false},
    {"UserInt5", false}}};
// Same rule as above: "InfoURL", entry 3, is column 30.
constexpr int kUserDataFirstColumn = 27;

// The registration fields of the skeleton, written empty ("<status/>").
constexpr std::array<const char*, 19> kSkeletonRegData{
    "currentregdate", "previousid", "firstregdate", "status", "deregdate",
    "manufacturer", "type", "serialno", "popularname", "genericname",
    "aircraftclass", "engines", "ownershipstatus", "registeredowners", "mtow",
    "totalhours", "yearbuilt", "cofacategory", "cofaexpiry"};

// Bytes that no XML document may hold: controls, and the code page's
// undefined bytes, which would become C1 controls.
bool Dropped(unsigned char c) {
  // Tab, CR and LF are dropped too, although XML allows them; a line break inside a value would
  // split its element over two lines.
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

void Line(std::ostream& out, std::string_view text) { out << text << kEol; }

void Element(std::ostream& out, std::string_view name, std::string_view value, bool blankAfter = false) {
  out << '<' << name << '>' << XmlText(value) << "</" << name << '>';
  if (blankAfter) out << ' ';
  out << kEol;
}

void Columns(std::ostream& out, const TSQLAircraft& row, int first,
             const ColumnElement* elements, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k)
    Element(out, elements[k].name, row.column(first + static_cast<int>(k)), elements[k].blankAfter);
}

}  // namespace

std::string XmlText(std::string_view cp1252) {
  // Filtering and escaping work on the single-byte text, before the conversion. Afterwards the
  // bytes of a multi-byte UTF-8 character could equal 0x81 or 0x9D and be dropped by mistake. The
  // entities are plain ASCII, which the conversion leaves alone.
  std::string kept;
  kept.reserve(cp1252.size());
  for (char ch : cp1252) {
    const auto c = static_cast<unsigned char>(ch);
    if (Dropped(c)) continue;
    switch (ch) {
      case '&': kept += "&amp;"; break;
      case '<': kept += "&lt;"; break;
      case '>': kept += "&gt;"; break;
      case '"': kept += "&quot;"; break;
      default: kept += ch;
    }
  }
  return Cp1252ToUtf8(kept);
}

// The two tables give 43 of the 59 lines; a new table entry adds a line to the record.
void WriteAircraftXml(std::ostream& out, const TSQLAircraft& row, std::string_view callsign,
                      std::string_view squawk) {
  Line(out, kDeclaration);
  Line(out, kStylesheet);
  Line(out, "<bml>");
  Line(out, "<transmission>");
  Element(out, "modes", row.column(3));
  // Column 4 lies between these two and is not written.
  Element(out, "country", row.column(5));
  Line(out, "</transmission>");
  Line(out, "<regdata>");
  Columns(out, row, kRegDataFirstColumn, kRegData.data(), kRegData.size());
  // The user element is nested inside regdata here, whereas the skeleton writes it after regdata
  // has closed.
  Line(out, "<user>");
  Columns(out, row, kUserDataFirstColumn, kUserData.data(), kUserData.size());
  Line(out, "</user>");
  Line(out, "</regdata>");
  Line(out, "<currentflight>");
  Element(out, "callsign", callsign);
  Element(out, "squawk", squawk);
  Line(out, "</currentflight>");
  Line(out, "</bml>");
}

void WriteAircraftSkeleton(std::ostream& out, std::string_view hex, std::string_view country) {
  Line(out, kDeclaration);
  Line(out, kStylesheet);
  Line(out, "<bml>");
  Line(out, "<transmission>");
  Element(out, "modes", hex);
  Element(out, "country", country);
  Line(out, "</transmission>");
  Line(out, "<regdata>");
  Line(out, "<registration></registration>");
  // These names are kRegData's without "registration", written above with a start and end tag, and
  // "ICAOTypeCode", which the skeleton leaves out.
  for (const char* name : kSkeletonRegData) out << '<' << name << "/>" << kEol;
  Line(out, "</regdata>");
  Line(out, "<user>");
  Line(out, "<notes></notes>");
  Line(out, "</user>");
  // The skeleton has this history element but no currentflight block; the row's record is the
  // other way round.
  Line(out, "<history/>");
  Line(out, "</bml>");
}

}  // namespace torvask
