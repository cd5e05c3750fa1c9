#include "tools/core/xml_page.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace torvask {

namespace {

// No network, no entity expansion, no DTD loading, no messages on stderr.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StyleFree {
  void operator()(xsltStylesheet* style) const { xsltFreeStylesheet(style); }
};
struct ContextFree {
  void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using Style = std::unique_ptr<xsltStylesheet, StyleFree>;

void Silent(void*, const char*, ...) {}

// Notes a transform stopped at the template depth or variable limit, which
// the library's message tells.
void NoteRecursion(void* seen, const char* format, ...) {
  char text[256] = {};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (std::strstr(text, "infinite template recursion")) *static_cast<bool*>(seen) = true;
}
void SilentStructured(void*, xmlError*) {}

void PrepareLibraries() {
  static const bool prepared = [] {
    xmlInitParser();
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
    xsltSetDefaultSecurityPrefs(prefs);
    return true;
  }();
  (void)prepared;
  // The error handlers belong to the calling thread.
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
  xsltSetGenericErrorFunc(nullptr, Silent);
}

// The value of a pseudo-attribute of a processing instruction: name="v" or name='v'.
std::string PseudoAttribute(std::string_view content, std::string_view name) {
  std::size_t at = 0;
  while ((at = content.find(name, at)) != std::string_view::npos) {
    std::size_t k = at + name.size();
    const bool startsWord = at == 0 || content[at - 1] == ' ' || content[at - 1] == '\t';
    while (k < content.size() && content[k] == ' ') ++k;
    if (startsWord && k < content.size() && content[k] == '=') {
      ++k;
      while (k < content.size() && content[k] == ' ') ++k;
      if (k < content.size() && (content[k] == '"' || content[k] == '\'')) {
        const std::size_t end = content.find(content[k], k + 1);
        if (end != std::string_view::npos) return std::string(content.substr(k + 1, end - k - 1));
      }
    }
    at += name.size();
  }
  return {};
}

// The stylesheet that the document names, as a file beside it: only the
// last component of its href counts, so no name reaches another folder.
std::filesystem::path NamedStylesheet(xmlDoc* doc, const std::filesystem::path& document) {
  for (xmlNode* node = doc->children; node != nullptr; node = node->next) {
    if (node->type != XML_PI_NODE || !xmlStrEqual(node->name, BAD_CAST "xml-stylesheet")) continue;
    const std::string href =
        PseudoAttribute(node->content ? reinterpret_cast<const char*>(node->content) : "", "href");
    const std::string name = href.substr(href.find_last_of("/\\") + 1);
    if (name.empty() || name == "." || name == "..") return {};
    std::error_code ec;
    const std::filesystem::path file = document.parent_path() / name;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
  }
  return {};
}

Style StyleOf(Doc doc) {
  if (!doc) return nullptr;
  Style style(xsltParseStylesheetDoc(doc.get()));
  if (style) (void)doc.release();  // the stylesheet owns its document now
  return style;
}

Style LoadStyle(xmlDoc* doc, const std::filesystem::path& document, std::string_view fallback) {
  const std::filesystem::path named = NamedStylesheet(doc, document);
  if (!named.empty())
    if (Style style = StyleOf(Doc(xmlReadFile(named.c_str(), nullptr, kParseOptions)))) return style;
  return StyleOf(Doc(xmlReadMemory(fallback.data(), static_cast<int>(fallback.size()),
                                   "default.xsl", nullptr, kParseOptions)));
}

XmlPage::Outcome Transform(xsltStylesheet* style, xmlDoc* doc, std::string& html) {
  using Outcome = XmlPage::Outcome;
  std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(style, doc));
  if (!context || !context->xpathCtxt) return Outcome::Unreadable;
  context->maxTemplateDepth = kMaxTemplateDepth;
  context->xpathCtxt->opLimit = kMaxXPathSteps;
  context->xpathCtxt->opCount = 0;
  bool tooDeep = false;
  xsltSetTransformErrorFunc(context.get(), &tooDeep, NoteRecursion);
  Doc result(xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context.get()));
  const bool overLimit = tooDeep || context->xpathCtxt->opCount >= kMaxXPathSteps;
  if (!result || context->state != XSLT_STATE_OK)
    return overLimit ? Outcome::OverLimit : Outcome::Unreadable;
  // The page is handed on as UTF-8 whatever encoding the stylesheet asks for.
  if (style->encoding) xmlFree(style->encoding);
  style->encoding = xmlStrdup(BAD_CAST "UTF-8");
  xmlChar* text = nullptr;
  int size = 0;
  if (xsltSaveResultToString(&text, &size, result.get(), style) != 0) return Outcome::Unreadable;
  const auto length = static_cast<std::size_t>(size);
  if (text && length <= kMaxPageBytes) html.assign(reinterpret_cast<const char*>(text), length);
  xmlFree(text);
  return length <= kMaxPageBytes ? Outcome::Rendered : Outcome::OverLimit;
}

}  // namespace

XmlPage RenderXmlPage(const std::filesystem::path& document, std::string_view defaultStylesheet) {
  XmlPage page;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(document, ec)) return page;
  page.outcome = XmlPage::Outcome::Unreadable;
  const std::uintmax_t size = std::filesystem::file_size(document, ec);
  if (ec) return page;
  if (size > kMaxDocumentBytes) {
    page.outcome = XmlPage::Outcome::OverLimit;
    return page;
  }
  PrepareLibraries();
  Doc doc(xmlReadFile(document.c_str(), nullptr, kParseOptions));
  if (!doc) return page;
  Style style = LoadStyle(doc.get(), document, defaultStylesheet);
  if (style) page.outcome = Transform(style.get(), doc.get(), page.html);
  return page;
}

}  // namespace torvask
