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
// its parser and transform hold more than kMaxXmlHeapBytes. The call blocks
// until the child has ended and is reaped, at most about
// kPageWallMilliseconds.
//
// What the transform wrote is not shown as it is: the page is rebuilt from
// it (page_rebuild.h), so the text view lays out a page bounded by
// construction, and the pictures it names are read from the document's
// folder only (page_pictures.h); the view loads nothing itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/core/page_pictures.h"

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
// The address space the child may add to the caller's: the libraries'
// capped heap, and as much again for the page, the copies the transform
// makes of it and the allocator's own overhead.
inline constexpr std::size_t kPageAddedAddressSpace = 2 * kMaxXmlHeapBytes;

struct XmlPage {
  // OverLimit: the document, the work or the page passed its bound.
  enum class Outcome { Rendered, Missing, Unreadable, OverLimit };
  Outcome outcome = Outcome::Missing;
  std::string html;                   // UTF-8, rebuilt, when rendered
  std::vector<PagePicture> pictures;  // the pictures it refers to
};

// `defaultStylesheet` is the text of an XSLT stylesheet.
XmlPage RenderXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet);

// The rendered page of what a transform wrote: rebuilt, with the pictures
// it names read from `folder`.
XmlPage PageOfTransformOutput(std::string_view html, const std::filesystem::path& folder);

}  // namespace torvask
