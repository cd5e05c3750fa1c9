#pragma once
// An XML document turned into HTML by XSLT, for the details window's pages:
// the stylesheet that the document's xml-stylesheet line names, looked up
// beside the document, else the caller's default stylesheet.
//
// Nothing is fetched: documents and stylesheets are read without network
// access or external entities, and a stylesheet may neither read from the
// network nor write anything.
#include <filesystem>
#include <string>
#include <string_view>

namespace torvask {

struct XmlPage {
  enum class Outcome { Rendered, Missing, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::string html;  // UTF-8, when rendered
};

// `defaultStylesheet` is the text of an XSLT stylesheet.
XmlPage RenderXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet);

}  // namespace torvask
