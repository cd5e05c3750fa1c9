#pragma once
// The control window ("BST and TCP and Radar control"): switches that other
// parts read (database rows, the label mark, the no-position log, the radar
// sites' segments), and three functions of its own: the automatic route
// fetch on its timer with the flight status log, the renewal of the airline
// code list alphaid.txt, and the PRT report. Most other controls are kept by
// the settings only. Keys the focused control leaves go to the radar
// windows' keyboard map.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/unset_links.h"
#include "tools/core/flight_stats_log.h"
#include "tools/core/prt_report.h"
#include "tools/core/route_fetch.h"
#include "ui/check_box.h"
#include "ui/color_panel.h"
#include "ui/combo_box.h"
#include "ui/speed_button.h"

class Dialogs;
class HttpClient;
class QObject;
class QAction;
class QKeyEvent;

namespace torvask {

struct AppFlags;

struct ControlWindowEnv {
  std::filesystem::path programFolder;
  AppFlags* flags = nullptr;       // lookupbusy, quitting
  FlightTable* table = nullptr;    // the route fetch and "Update list"
  const RouteBook* routes = nullptr;
  HttpClient* http = nullptr;      // "Renew alphaid.txt"
  Dialogs* dialogs = nullptr;
  const Clock* clock = nullptr;
  int startOffsetSec = 0;          // local time minus UTC when the program started
  std::function<std::string()> dateFormat;  // the settings' date format
  FlightStatusLookup lookup;       // the flight status look-up of the route fetch
  std::function<void()> processMessages;
  std::function<void(QKeyEvent*)> forwardKey;
  // "Save to bst file" (the sender): the main window starts or stops the
  // no-position log.
  std::function<void(QObject*)> bstfileClick;
  // The window has closed: the buttons that show it come up.
  std::function<void()> closed;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("ControlWindowEnv", {{"dateFormat", bool(dateFormat)},
                                           {"processMessages", bool(processMessages)},
                                           {"forwardKey", bool(forwardKey)},
                                           {"bstfileClick", bool(bstfileClick)},
                                           {"closed", bool(closed)}});
  }
};

class Tfodb : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool RadarsPage READ radarsPage WRITE setRadarsPage)
 public:
  explicit Tfodb(ControlWindowEnv env);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }
  ~Tfodb() override;

  // The histogram of pulse repetition times 2000..19999 (hits, LSA);
  // nothing in the program adds to it.
  PrtHistogram prthistogram;
  double rxclockmhz = 12.0;  // the receiver clock chosen in `cbclock`

  // The pages and caption follow [process] radars: with it off the first
  // page and the short caption, and the "Radars" page cannot be chosen.
  bool radarsPage() const { return radarsPage_; }
  void setRadarsPage(bool on);

  // Route auto-fetch: one run of `fstatstimer`.
  void fstatstimerTimer();
  // Started by the start-up.
  void StartRouteFetchTimer();
  const RouteFetch& routeFetch() const { return *routeFetch_; }

  void FormCreate();
  void Button1Click();  // "Close"
  void Button4Click();  // "Renew alphaid.txt"
  void burptClick();    // "Save rpt files"
  void pnplotcolorClick();
  void ClearPlotClick();  // "Clear" beside the polar plots
  void Updatelist1Click();
  void spbbstfileClick();
  Q_INVOKABLE void cbclockChange();
  Q_INVOKABLE void TrackBar1Change();

  QTabWidget* TabbedNotebook1;
  QTimer* fstatstimer;
  QPlainTextEdit* translation;  // the contents of alphaid.txt

  // "BST / TCP" page.
  SpeedButton* spbbstfile;
  QLabel* pnbst;
  CheckBox *cbsavenopos, *cbselectedflight, *cbrestartBST1, *cbsavexml, *cbsavesql, *cbsavetextlog,
      *cbsavepeer, *cbdailylog1, *cbalertonly;
  QLineEdit* edpeer;
  CheckBox *cbautopop, *cbsavetortefile, *cbmarklabel;
  QPushButton* Button4;
  ComboBox *cbautopurge, *cbnewflight, *cbpurgetime, *cbsqlbackup;
  QLineEdit* edbackup;
  CheckBox *cbrecordsql, *cbgastosql, *cbgasautopop1, *cbautoconnect, *cbautoairframes1;
  SpeedButton* cblocal;
  ComboBox* cbclock;
  QLineEdit *edUDPIP, *edudpport;

  // "Radars" page.
  CheckBox* cbssrdraw;
  std::array<CheckBox*, 4> cbpr{};
  std::array<QListWidget*, 4> lbssr{};
  std::array<QPushButton*, 4> clearSite{};  // BitBtn3..BitBtn6
  CheckBox *cbsametime, *cbignore, *cbposition, *cbignore421, *cbsquawk;
  QLineEdit *edsquawk, *edpulsemodes;
  ComboBox* cbsame;
  QSlider* TrackBar1;
  QLabel *Label48, *Label49;
  QPushButton* burpt;
  QPlainTextEdit *Memo1, *memo2, *memo3;
  ColorPanel* pnplotcolor;
  QLineEdit *edplotpeer1, *edplotpeer2;
  CheckBox *cbplotrec1, *cbplotrec2, *cbplotdisp1, *cbplotdisp2;
  ComboBox *cbignore1, *cbignore2;
  QPushButton *Button2, *Button3;
  QComboBox* edaircraft;
  QAction* Updatelist1;

  // "Terminal" page.
  QTextEdit* RichEdit1;
  QPushButton* BitBtn7;

  QPushButton* Button1;  // "Close"
  QPushButton* BitBtn2;  // "Help"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* bstPage();
  QWidget* radarsPageWidget();
  QWidget* terminalPage();
  QWidget* siteBox(int site);
  void connectHandlers();
  void alphaIdFailed();
  std::filesystem::path alphaIdFile() const;

  ControlWindowEnv env_;
  std::unique_ptr<FlightStatsLog> log_;
  std::unique_ptr<RouteFetch> routeFetch_;
  bool radarsPage_ = true;
  std::vector<QLineEdit*> selectOnEntry_;
};

struct ToolWindowDeps;
class ToolWindowFactory;

// Makes the factory build Tfodb: the route fetch asks the flight status
// look-up, "Renew" uses the program's HTTP client, keys go to the radar
// windows, and closing puts up the buttons that show it.
void RegisterControlWindow(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
