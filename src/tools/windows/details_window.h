#pragma once
// The Aircraft Details window (`Form4`): one aircraft of the table with a
// header of its live values and five tabs: its database record as a page,
// its flight status, its flight plan (route from a flight tracking page),
// an image search and a great-circle map. The lists fill it through the
// flight-info actions.
//
// Everything runs on the GUI thread. "Load" blocks it for the request (at
// most the connect and read time-outs); the fill and "Load" let pending
// messages run, and a second fill or load that arrives meanwhile is ignored.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "platform/unset_links.h"
#include "tools/core/details_endpoints.h"
#include "tools/core/details_texts.h"
#include "tools/core/flight_info_actions.h"
#include "tools/core/lookups.h"
#include "tools/windows/web_browser_view.h"
#include "ui/check_box.h"

namespace torvask {

struct AppContext;
class AircraftDb;
class FlightTable;

struct DetailsWindowEnv {
  AppContext* ctx = nullptr;        // program folder and `sqlactive`
  FlightTable* table = nullptr;     // the aircraft shown
  AircraftDb* database = nullptr;   // its row, while the session is open
  std::function<std::string()> imageSearchTemplate;  // [Google] imagesearch
  std::shared_ptr<HttpClient> http;                   // the flight plan's "Load"
  OpenUrl openUrl;  // the web pages of the image search and map tabs and links
  DetailsEndpoints endpoints;
  int loadConnectTimeoutMs = 5000;
  int loadReadTimeoutMs = 10000;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("DetailsWindowEnv", {{"imageSearchTemplate", bool(imageSearchTemplate)},
                                           {"openUrl", bool(openUrl)}});
  }
};

class TForm4 : public QWidget, public FlightInfoActions {
  Q_OBJECT
 public:
  enum Tab { kDatabaseTab, kStatusTab, kPlanTab, kImageTab, kMapTab };

  explicit TForm4(DetailsWindowEnv env, QWidget* parent = nullptr);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  // FlightInfoActions.
  void ShowFlightInfo(int index) override;
  void ShowConsoleFlightInfo(const std::string& line) override;
  void LookupFlightType(int index) override;

  void Button1Click();  // "Refresh"
  void Button2Click();  // "Label"
  void Button4Click();  // "File + Label"
  void Button5Click();  // "Load"
  void tn1Change(int tab);
  void FormShow();
  void Timer1Timer();
  // The start-up hides the picture panel; its switch is always off.
  void HidePicturePanel();

  int flightIndex() const { return flightIndex_; }
  // The row of the aircraft shown.
  TSQLAircraft sqlaircraft;

  QWidget* Panel1;
  QLabel *lbcs, *lblat, *lblong, *lbalt, *lbvr, *lbgs, *lbtt, *lbsquawk, *lbstatus, *lbtype;
  QWidget* Panel2;
  QPushButton *Button3, *Button1;
  QProgressBar* pb1;
  QTabWidget* tn1;
  WebBrowserView* WebBrowser1;
  QWidget* Panel7;
  QLabel* Image1;
  QLineEdit* Edit1;
  CheckBox* cbyesterday;
  QPushButton *Button2, *Button4;
  QLineEdit* Edit2;
  QPlainTextEdit* Memo2;
  QPushButton* Button5;
  WebBrowserView* WebBrowser2;
  WebBrowserView* WebBrowser3;
  QTimer* Timer1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildHeader();
  void buildTabs();
  void buildStatusTab(QWidget* tab);
  void buildPlanTab(QWidget* tab);
  void buildFooter();
  void fill(int index, bool withoutHash);
  void fillDatabasePage(const Tflight& flight);
  void showHeader(const Tflight& flight, bool withoutHash);
  void runStatusLookup();
  void showFlightStats();
  void openImageSearch();
  void openGreatCircleMap();
  void startProgress();
  void stopProgress();
  std::filesystem::path userDataFolder() const;

  DetailsWindowEnv env_;
  int flightIndex_ = 0;
  int shownTab_ = kDatabaseTab;
  bool busy_ = false;
  TFlightStats flightStats_;
  std::string flightStatusAnswer_;
  std::vector<QLabel*> statusValues_;  // one per row of the status answer
};

}  // namespace torvask
