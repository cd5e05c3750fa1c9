#pragma once
// The transform of an XML page in the calling process, the work that
// RenderXmlPage (xml_page.h) runs in a child process of its own: the
// record, the stylesheet beside it and what that stylesheet includes or
// reads with document() are parsed without entity substitution, DTD
// loading or network access. The stylesheet reaches only regular files of
// its own folder, opened without following a link or waiting for a
// writer, and none with a second name (a hard link to a file elsewhere);
// the record's size is capped, so are the template depth, the
// steps of its expressions and the page. What it cannot bound here is the
// transform's time and memory as a whole: that is the child's limits.
#include <filesystem>
#include <string_view>

#include "tools/core/xml_page.h"

namespace torvask {

XmlPage TransformXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet);

}  // namespace torvask
