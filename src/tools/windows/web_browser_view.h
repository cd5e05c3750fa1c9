#pragma once
// The details window's page view. A file: address of an XML document shows
// the document rendered by its stylesheet (xml_page.h) as read-only HTML;
// a missing file shows a short "not found" text. An http: or https: address
// is handed to the user's web browser; the view says whether it opened and
// shows the address, as a link when it did, else as text to copy. The view
// itself never loads anything: no network, no scripts, and no file but the
// pictures the rendered page comes with (page_document.h).
#include <QTextBrowser>
#include <QUrl>

#include "ui/desktop_open.h"

namespace torvask {

class PageDocument;

class WebBrowserView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit WebBrowserView(QWidget* parent = nullptr);
  // What hands web pages to the browser; without one none opens.
  void setOpenUrl(OpenUrl open) { open_ = std::move(open); }

  void Navigate(const QUrl& url);
  // The short text of a page that does not exist.
  void ShowNotFound(const QString& name);
  // The address shown last.
  const QUrl& location() const { return location_; }

 protected:
  // Nothing a page refers to is fetched.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void showDocument(const QUrl& url);
  void showWebPage(const QUrl& url);
  void showBrowserOutcome(const QUrl& url, bool opened);
  void openLink(const QUrl& url);
  bool openInBrowser(const QUrl& url) const;

  PageDocument* page_;
  QUrl location_;
  OpenUrl open_;
};

}  // namespace torvask
