#include "tools/core/xml_page_transform.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/capped_read.h"

namespace torvask {

namespace {

namespace fs = std::filesystem;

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
struct UriFree {
  void operator()(xmlURI* uri) const { xmlFreeURI(uri); }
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

// The folder whose files the stylesheet of the page being made may read;
// empty between pages, when nothing may be read.
fs::path& LoadFolder() {
  static fs::path folder;
  return folder;
}

// A plain path of a regular file name directly inside the load folder.
bool InLoadFolder(const fs::path& path) {
  if (LoadFolder().empty() || !path.is_absolute()) return false;
  const fs::path normal = path.lexically_normal();
  const fs::path name = normal.filename();
  return !name.empty() && name != "." && name != ".." && normal.parent_path() == LoadFolder();
}

// The file an address names, when it is a local one inside the load folder.
std::optional<fs::path> FileInLoadFolder(const xmlChar* address) {
  if (address == nullptr) return std::nullopt;
  std::unique_ptr<xmlURI, UriFree> uri(xmlParseURI(reinterpret_cast<const char*>(address)));
  if (!uri || uri->path == nullptr || uri->query != nullptr || (uri->server && *uri->server)) return std::nullopt;
  if (uri->scheme != nullptr && !xmlStrEqual(BAD_CAST uri->scheme, BAD_CAST "file")) return std::nullopt;
  const fs::path path(uri->path);
  if (!InLoadFolder(path)) return std::nullopt;
  return path;
}

// The library's check before it reads a local file (xsl:include,
// xsl:import, document()); it passes the path.
int MayReadFile(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* path) {
  return path != nullptr && InLoadFolder(fs::path(path)) ? 1 : 0;
}

// Every document the stylesheet loads comes through here instead of the
// library's own loader, which would parse with entity substitution.
xmlDocPtr ConfinedLoader(const xmlChar* address, xmlDictPtr dict, int, void*, xsltLoadType) {
  const std::optional<fs::path> file = FileInLoadFolder(address);
  std::string text;
  if (!file || ReadRegularFileCapped(*file, kMaxDocumentBytes, LastLink::RefuseAny, text) != CappedRead::Read)
    return nullptr;
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser == nullptr) return nullptr;
  // The library wants the stylesheet's or the transform's own dictionary.
  if (dict != nullptr) {
    if (parser->dict != nullptr) xmlDictFree(parser->dict);
    parser->dict = dict;
    xmlDictReference(dict);
  }
  xmlDocPtr doc = xmlCtxtReadMemory(parser, text.data(), static_cast<int>(text.size()),
                                    reinterpret_cast<const char*>(address), nullptr, kParseOptions);
  xmlFreeParserCtxt(parser);
  return doc;
}

// Nothing outside the loader reads an entity or a DTD.
xmlParserInputPtr NoExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void PrepareLibraries() {
  static const bool prepared = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(NoExternalEntity);
    xsltSetLoaderFunc(ConfinedLoader);
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, MayReadFile);
    xsltSetDefaultSecurityPrefs(prefs);
    return true;
  }();
  (void)prepared;
  // The error handlers belong to the calling thread.
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
  xsltSetGenericErrorFunc(nullptr, Silent);
}

// The stylesheet's folder for the loads of one page.
class LoadsConfinedTo {
 public:
  explicit LoadsConfinedTo(const fs::path& folder) { LoadFolder() = folder.lexically_normal(); }
  ~LoadsConfinedTo() { LoadFolder().clear(); }
  LoadsConfinedTo(const LoadsConfinedTo&) = delete;
  LoadsConfinedTo& operator=(const LoadsConfinedTo&) = delete;
};

Doc ParseText(const std::string& text, const fs::path& address) {
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), address.c_str(), nullptr, kParseOptions));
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
fs::path NamedStylesheet(xmlDoc* doc, const fs::path& document) {
  for (xmlNode* node = doc->children; node != nullptr; node = node->next) {
    if (node->type != XML_PI_NODE || !xmlStrEqual(node->name, BAD_CAST "xml-stylesheet")) continue;
    const std::string href =
        PseudoAttribute(node->content ? reinterpret_cast<const char*>(node->content) : "", "href");
    const std::string name = href.substr(href.find_last_of("/\\") + 1);
    if (name.empty() || name == "." || name == "..") return {};
    return document.parent_path() / name;
  }
  return {};
}

Style StyleOf(Doc doc) {
  if (!doc) return nullptr;
  Style style(xsltParseStylesheetDoc(doc.get()));
  if (style) (void)doc.release();  // the stylesheet owns its document now
  return style;
}

Style LoadStyle(xmlDoc* doc, const fs::path& document, std::string_view fallback) {
  const fs::path named = NamedStylesheet(doc, document);
  std::string text;
  if (!named.empty() && ReadRegularFileCapped(named, kMaxDocumentBytes, LastLink::Follow, text) == CappedRead::Read)
    if (Style style = StyleOf(ParseText(text, named))) return style;
  return StyleOf(Doc(xmlReadMemory(fallback.data(), static_cast<int>(fallback.size()), "default.xsl", nullptr,
                                   kParseOptions)));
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

XmlPage TransformXmlPage(const fs::path& document, std::string_view defaultStylesheet) {
  XmlPage page;
  std::string text;
  std::error_code ec;
  const fs::path address = fs::absolute(document, ec).lexically_normal();
  switch (ReadRegularFileCapped(address, kMaxDocumentBytes, LastLink::Follow, text)) {
    case CappedRead::Read:
      break;
    case CappedRead::Missing:
    case CappedRead::NotRegular:
      return page;
    case CappedRead::TooLarge:
      page.outcome = XmlPage::Outcome::OverLimit;
      return page;
    case CappedRead::Failed:
      page.outcome = XmlPage::Outcome::Unreadable;
      return page;
  }
  page.outcome = XmlPage::Outcome::Unreadable;
  PrepareLibraries();
  const LoadsConfinedTo confined(address.parent_path());
  Doc doc = ParseText(text, address);
  if (!doc) return page;
  Style style = LoadStyle(doc.get(), address, defaultStylesheet);
  if (style) page.outcome = Transform(style.get(), doc.get(), page.html);
  return page;
}

}  // namespace torvask
