#pragma once
// The details window's page view. A file: address of an XML document shows
// the document rendered by its stylesheet (xml_page.h) as read-only HTML;
// a missing file shows a short "not found" text. An http: or https: address
// is handed to the user's web browser and shown as a link. The view itself
// never loads anything: no network, no scripts, no images.
#include <QTextBrowser>
#include <QUrl>

namespace torvask {

class WebBrowserView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit WebBrowserView(QWidget* parent = nullptr);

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
  static void OpenWebLink(const QUrl& url);

  QUrl location_;
};

}  // namespace torvask
