/*
 * Makes the HTML page of an XML document in a bounded child process and rebuilds it in the calling
 * one. The child sends one outcome byte followed by the transform's HTML; RenderXmlPage checks how
 * the child ended, decodes that byte and passes a rendered page to PageOfTransformOutput, which
 * also reads the pictures.
 */
#include "tools/core/xml_page.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/bounded_child.h"
#include "platform/regular_file_write.h"
#include "tools/core/page_rebuild.h"
#include "tools/core/xml_heap_cap.h"
#include "tools/core/xml_page_transform.h"

namespace torvask {

namespace {

using Outcome = XmlPage::Outcome;

// Runs in the child: the outcome as one byte, then the page.
int MakePageInto(int answerFd, const std::filesystem::path& document, std::string_view defaultStylesheet) {
  // The cap must be in place before the transform allocates, or those blocks would go uncounted.
  CapXmlHeap(kMaxXmlHeapBytes);
  XmlPage page = TransformXmlPage(document, defaultStylesheet);
  // A refused allocation can surface as another outcome, so the flag overrides whatever the
  // transform returned and drops its page.
  if (XmlHeapCapReached()) page = {Outcome::OverLimit, {}, {}};
  const char outcome = static_cast<char>(page.outcome);
  return WriteAll(answerFd, {&outcome, 1}) && WriteAll(answerFd, page.html) ? 0 : 1;
}

}  // namespace

XmlPage RenderXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet) {
  XmlPage page;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(document, ec)) return page;
  ChildLimits limits;
  limits.cpuSeconds = kPageCpuSeconds;
  limits.wallMilliseconds = kPageWallMilliseconds;
  // The extra byte is the outcome in front, so a page of exactly kMaxPageBytes still fits.
  limits.answerBytes = 1 + kMaxPageBytes;
  limits.addedAddressSpace = kPageAddedAddressSpace;
  ChildEnd end = RunInBoundedChild(
      limits, [&](int answerFd) { return MakePageInto(answerFd, document, defaultStylesheet); });
  if (end.how == ChildEnd::How::OverLimit) {
    page.outcome = Outcome::OverLimit;
    return page;
  }
  page.outcome = Outcome::Unreadable;
  // The answer must be non-empty before its first byte is read; a value above OverLimit (3), such
  // as 4, leaves the page Unreadable.
  if (end.how != ChildEnd::How::Exited || end.exitStatus != 0 || end.answer.empty() ||
      end.answer[0] > static_cast<char>(Outcome::OverLimit))
    return page;
  page.outcome = static_cast<Outcome>(end.answer[0]);
  if (page.outcome != Outcome::Rendered) return page;
  return PageOfTransformOutput(std::string_view(end.answer).substr(1),
                               std::filesystem::absolute(document, ec).parent_path());
}

XmlPage PageOfTransformOutput(std::string_view html, const std::filesystem::path& folder) {
  XmlPage page;
  page.outcome = Outcome::Rendered;
  const RebuiltPage rebuilt = RebuildPage(html);
  page.pictures = ReadPagePictures(rebuilt, folder);
  page.html = rebuilt.html;
  return page;
}

}  // namespace torvask
