#include "tools/windows/web_browser_view.h"

#include <QDesktopServices>
#include <QFile>

#include "tools/core/xml_page.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

bool IsWebAddress(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

const std::string& DefaultStylesheet() {
  static const std::string text = [] {
    QFile file(":/details/details_page.xsl");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }();
  return text;
}

QString Paragraph(const QString& text) { return "<p>" + text.toHtmlEscaped() + "</p>"; }

}  // namespace

WebBrowserView::WebBrowserView(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &WebBrowserView::OpenWebLink);
}

void WebBrowserView::Navigate(const QUrl& url) {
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
      setHtml(QString::fromStdString(page.html));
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

void WebBrowserView::showWebPage(const QUrl& url) {
  const QString address = url.toString(QUrl::FullyEncoded);
  setHtml(Paragraph("Opened in your web browser:") + "<p><a href=\"" + address.toHtmlEscaped() +
          "\">" + address.toHtmlEscaped() + "</a></p>");
  OpenWebLink(url);
}

void WebBrowserView::OpenWebLink(const QUrl& url) {
  if (IsWebAddress(url)) QDesktopServices::openUrl(url);
}

QVariant WebBrowserView::loadResource(int, const QUrl&) { return {}; }

}  // namespace torvask
