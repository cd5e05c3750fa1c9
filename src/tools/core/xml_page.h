#pragma once
// An XML document turned into HTML by XSLT, for the details window's pages:
// the stylesheet that the document's xml-stylesheet line names, looked up
// beside the document, else the caller's default stylesheet.
//
// Nothing is fetched: documents and stylesheets are read without network
// access or external entities, and a stylesheet may neither read from the
// network nor write anything; it may read (xsl:include, xsl:import,
// document()) only regular files of its own folder.
//
// Both files come from outside, so the work is bounded: a document larger
// than kMaxDocumentBytes is not read, the transform stops at a template
// depth of kMaxTemplateDepth or after kMaxXPathSteps steps of its
// expressions, and a page larger than kMaxPageBytes is not shown. Whatever
// else the stylesheet does, the transform runs in a child process that is
// stopped after kPageCpuSeconds of work or kPageWallMilliseconds, or when
// its parser and transform hold more than kMaxXmlHeapBytes; and a page the
// text view could not lay out quickly (page_layout_load.h) is not shown.
// The call blocks until the child has ended and is reaped, at most about
// kPageWallMilliseconds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace torvask {

inline constexpr std::uintmax_t kMaxDocumentBytes = 4u << 20;
inline constexpr std::size_t kMaxPageBytes = 8u << 20;
inline constexpr int kMaxTemplateDepth = 500;
inline constexpr unsigned long kMaxXPathSteps = 2000000;
inline constexpr int kPageCpuSeconds = 1;
// Only a child that neither works nor ends meets this: its work is bounded
// by CPU time, which a busy machine does not eat into.
inline constexpr int kPageWallMilliseconds = 3000;
inline constexpr std::size_t kMaxXmlHeapBytes = 128u << 20;

struct XmlPage {
  // OverLimit: the document, the work or the page passed its bound.
  enum class Outcome { Rendered, Missing, Unreadable, OverLimit };
  Outcome outcome = Outcome::Missing;
  std::string html;  // UTF-8, when rendered
};

// `defaultStylesheet` is the text of an XSLT stylesheet.
XmlPage RenderXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet);

}  // namespace torvask
