/*
 * Shows one address at a time as read-only HTML. Navigate sorts addresses by kind: a local file is
 * rendered through the stylesheet into the PageDocument, a web address goes to the `open_`
 * callback and the view reports the outcome, and others get a refusal text. Clicked links come
 * back through openLink instead of the base class's own navigation. `open_` has to be set before a
 * web address arrives, or the attempt counts as failed.
 */
#include "tools/windows/web_browser_view.h"

#include <QFile>

#include "tools/core/xml_page.h"
#include "tools/windows/page_document.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

bool IsWebAddress(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

// Read from the program's resources on first use and kept for the whole run; a failed read leaves
// an empty text, which is kept as well.
const std::string& DefaultStylesheet() {
  static const std::string text = [] {
    QFile file(":/details/details_page.xsl");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }();
  return text;
}

// Escaping makes a `<` or `&` in a file name or address show as text instead of being read as
// markup.
QString Paragraph(const QString& text) { return "<p>" + text.toHtmlEscaped() + "</p>"; }

}  // namespace

WebBrowserView::WebBrowserView(QWidget* parent) : QTextBrowser(parent), page_(new PageDocument(this)) {
  setDocument(page_);
  setReadOnly(true);
  // Otherwise QTextBrowser would load a clicked link itself; anchorClicked is still signalled,
  // which openLink needs.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &WebBrowserView::openLink);
}

void WebBrowserView::Navigate(const QUrl& url) {
  // Set before the address is sorted, so a refused or missing page is also reported by location().
  location_ = url;
  if (url.isLocalFile())
    showDocument(url);
  else if (IsWebAddress(url))
    showWebPage(url);
  else
    setHtml(Paragraph("This address is not shown: " + url.toString()));
}

void WebBrowserView::showDocument(const QUrl& url) {
  const std::filesystem::path file = PathFromQString(url.toLocalFile());
  const XmlPage page = RenderXmlPage(file, DefaultStylesheet());
  switch (page.outcome) {
    case XmlPage::Outcome::Rendered:
      page_->showPage(page);
      break;
    case XmlPage::Outcome::Missing:
      setHtml(Paragraph("Page not found: " + PathToQString(file)));
      break;
    case XmlPage::Outcome::Unreadable:
      setHtml(Paragraph("This page cannot be shown: " + PathToQString(file)));
      break;
    case XmlPage::Outcome::OverLimit:
      setHtml(Paragraph("This page is too large or too costly to show: " + PathToQString(file)));
      break;
  }
}

void WebBrowserView::ShowNotFound(const QString& name) {
  location_.clear();
  setHtml(Paragraph("Page not found: " + name));
}

void WebBrowserView::showWebPage(const QUrl& url) { showBrowserOutcome(url, openInBrowser(url)); }

void WebBrowserView::showBrowserOutcome(const QUrl& url, bool opened) {
  // Navigate has set this already, but openLink comes here directly with a new address.
  location_ = url;
  // Escaped for use inside the href attribute as well as in the text: `?a=1&b=2` becomes
  // `?a=1&amp;b=2`.
  const QString address = url.toString(QUrl::FullyEncoded).toHtmlEscaped();
  if (opened) {
    setHtml(Paragraph("Opened in your web browser:") + "<p><a href=\"" + address + "\">" + address +
            "</a></p>");
  } else {
    // Without a browser the address is all the user gets: as plain text, to
    // select and copy, not as a link that would fail again.
    setHtml(Paragraph("Could not open your web browser. The page's address, to copy:") + "<p>" +
            address + "</p>");
  }
}

void WebBrowserView::openLink(const QUrl& url) {
  // A link that opens leaves the current page in place; only a failure replaces it. Links of other
  // schemes do nothing.
  if (IsWebAddress(url) && !openInBrowser(url)) showBrowserOutcome(url, false);
}

bool WebBrowserView::openInBrowser(const QUrl& url) const { return open_ && open_(url); }

// The document answers every resource itself; this is never the base's
// loader either, which reads files.
QVariant WebBrowserView::loadResource(int type, const QUrl& name) { return page_->loadResource(type, name); }

}  // namespace torvask
