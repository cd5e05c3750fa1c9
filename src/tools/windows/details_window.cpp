/*
 * Shows the details of one aircraft from the flight table in a tabbed window. fill is the centre:
 * it takes a table index, loads the database page or a user XML file, sets the header, shows the
 * window and calls tn1Change to fill the tab in front. tn1Change also runs when the user changes
 * tabs, and refuses that until the first fill has shown Panel1. sqlaircraft, flightIndex_ and
 * flightStats_ carry results to later steps such as the image search and the map. Some steps let
 * the event loop run, and busy_ keeps a second fill or plan load from starting inside them.
 */
#include "tools/windows/details_window.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <array>
#include <sstream>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/atomic_file.h"
#include "tools/core/aircraft_db.h"
#include "tools/core/flight_plan.h"
#include "traffic/core/aircraft_xml.h"
#include "traffic/core/flight_table.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr const char* kCaption = "Skarnel Aircraft Details";
constexpr const char* kDefaultImageTemplate = "%6+registration";
constexpr const char* kPageFile = "temp1.xml";
// Positions in the database row: the address is compared with the flight's hex in openImageSearch,
// and the type goes into lbtype.
constexpr int kAddressColumn = 3, kTypeColumn = 13;
constexpr int kProgressMax = 10;
constexpr int kTimerMs = 250;

// The rows of the flight status tab: caption and the answer's text.
struct StatusRow {
  const char* caption;
  std::string TFlightStats::*value;
};
// One loop builds the labels from this table and another fills them by the same index, so the
// order here is the order on the tab. A row taken out without lowering the 11 would leave an entry
// with null pointers at the end.
constexpr std::array<StatusRow, 11> kStatusRows{{
    {"Airline", &TFlightStats::airline},
    {"Flight", &TFlightStats::flightnumber},
    {"From", &TFlightStats::origin},
    {"To", &TFlightStats::destination},
    {"Departure", &TFlightStats::actualdeparture},
    {"Arrival", &TFlightStats::actualarrival},
    {"Status", &TFlightStats::status},
    {"Date", &TFlightStats::date},
    {"Duration", &TFlightStats::duration},
    {"Equipment", &TFlightStats::equipment},
    {"Route", &TFlightStats::route},
}};

// Pending clicks and timers are handled before this returns, so they can call into the window in
// the middle of the calling method.
void LetMessagesRun() { QCoreApplication::processEvents(); }

// The address is taken as already percent-encoded, so a %20 in it stays as it is and is not
// encoded twice.
QUrl WebUrl(const std::string& address) { return QUrl::fromEncoded(QByteArray::fromStdString(address)); }

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = NewControl<QLabel>(parent, name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

void SetStatus(QLabel* label, DetailsStatus status) {
  // Indexed by the value of the status, so the colours must stand in the order of DetailsStatus,
  // and a new status needs a colour here.
  static constexpr const char* kColours[] = {"color: green;", "color: black;", "color: red;"};
  label->setText(QString::fromLatin1(StatusText(status)));
  label->setStyleSheet(QString::fromLatin1(kColours[static_cast<int>(status)]));
}

// Has the full number of columns, all empty, so that reading column 3 or 13 works as it does on a
// real row.
TSQLAircraft EmptyRow() {
  TSQLAircraft row;
  row.columns.assign(TSQLAircraft::kColumns, std::string());
  return row;
}

}  // namespace

TForm4::TForm4(DetailsWindowEnv env, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), env_(std::move(env)) {
  setObjectName(window_names::kDetails);
  setWindowTitle(kCaption);
  sqlaircraft = EmptyRow();
  buildHeader();
  buildTabs();
  // The three views are created in buildTabs, so this has to come after it.
  for (WebBrowserView* view : {WebBrowser1, WebBrowser2, WebBrowser3})
    view->setOpenUrl(env_.openUrl);
  buildFooter();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addWidget(tn1, 1);
  layout->addWidget(Panel2);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kTimerMs);
  connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &QWidget::close);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm4::Button5Click);
  // Connected after buildTabs, so that the first addTab there, which makes a tab current, does not
  // call tn1Change.
  connect(tn1, &QTabWidget::currentChanged, this, &TForm4::tn1Change);
  resize(520, 480);
}

void TForm4::buildHeader() {
  Panel1 = NewControl<QWidget>(this, "Panel1");
  auto* grid = new QGridLayout(Panel1);
  // Pairs captions with the addresses of the members that the loop sets. kNames runs parallel to
  // it, so a new label needs an entry at the same position in both.
  const std::array<std::pair<const char*, QLabel**>, 10> fields{{
      {"Callsign", &lbcs}, {"Latitude", &lblat}, {"Longitude", &lblong}, {"Altitude", &lbalt},
      {"Vertical rate", &lbvr}, {"Ground speed", &lbgs}, {"Track", &lbtt},
      {"Squawk", &lbsquawk}, {"Status", &lbstatus}, {"Type", &lbtype}}};
  static constexpr const char* kNames[] = {"lbcs", "lblat", "lblong", "lbalt", "lbvr",
                                           "lbgs", "lbtt", "lbsquawk", "lbstatus", "lbtype"};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // Goes down five rows and then to the next pair of columns: k = 7, the squawk, gives row 2 and
    // column 2, with its value in column 3.
    const int row = static_cast<int>(k % 5), column = static_cast<int>(k / 5) * 2;
    grid->addWidget(new QLabel(QString::fromLatin1(fields[k].first), Panel1), row, column);
    *fields[k].second = ValueLabel(Panel1, kNames[k]);
    grid->addWidget(*fields[k].second, row, column + 1);
  }
  Panel1->hide();  // until the first fill
}

// The tabs must be added in the order of the tab constants, since tn1Change picks its work by
// index.
void TForm4::buildTabs() {
  tn1 = NewControl<QTabWidget>(this, "tn1");
  auto* database = new QWidget(tn1);
  auto* databaseLayout = new QHBoxLayout(database);
  WebBrowser1 = NewControl<WebBrowserView>(database, "WebBrowser1");
  Panel7 = NewControl<QWidget>(database, "Panel7");
  Panel7->setFixedWidth(160);
  Image1 = NewControl<QLabel>(Panel7, "Image1");
  Image1->hide();
  databaseLayout->addWidget(WebBrowser1, 1);
  databaseLayout->addWidget(Panel7);
  tn1->addTab(database, "Database");

  auto* status = new QWidget(tn1);
  buildStatusTab(status);
  tn1->addTab(status, "Flight status");
  auto* plan = new QWidget(tn1);
  buildPlanTab(plan);
  tn1->addTab(plan, "Flight plan");
  WebBrowser2 = NewControl<WebBrowserView>(tn1, "WebBrowser2");
  tn1->addTab(WebBrowser2, "Image search");
  WebBrowser3 = NewControl<WebBrowserView>(tn1, "WebBrowser3");
  tn1->addTab(WebBrowser3, "GC Mapper");
  tn1->setCurrentIndex(kDatabaseTab);
}

void TForm4::buildStatusTab(QWidget* tab) {
  auto* grid = new QGridLayout(tab);
  Edit1 = NewControl<QLineEdit>(tab, "Edit1");
  cbyesterday = NewControl<CheckBox>(tab, "cbyesterday", QString("Departure yesterday"));
  grid->addWidget(Edit1, 0, 0);
  grid->addWidget(cbyesterday, 0, 1);
  int row = 1;
  for (const StatusRow& r : kStatusRows) {
    grid->addWidget(new QLabel(QString::fromLatin1(r.caption), tab), row, 0);
    statusValues_.push_back(new QLabel(tab));
    grid->addWidget(statusValues_.back(), row++, 1);
  }
  Button2 = NewControl<QPushButton>(tab, "Button2", QString("Label"));
  Button4 = NewControl<QPushButton>(tab, "Button4", QString("File + Label"));
  grid->addWidget(Button2, row, 0);
  grid->addWidget(Button4, row, 1);
  // After eleven status rows the variable stands at 12, the row of the buttons. The empty row 13
  // takes the spare height and keeps the rest together at the top.
  grid->setRowStretch(row + 1, 1);
}

void TForm4::buildPlanTab(QWidget* tab) {
  auto* grid = new QGridLayout(tab);
  Edit2 = NewControl<QLineEdit>(tab, "Edit2");
  Button5 = NewControl<QPushButton>(tab, "Button5", QString("Load"));
  Memo2 = NewControl<QPlainTextEdit>(tab, "Memo2");
  Memo2->setReadOnly(true);
  grid->addWidget(Edit2, 0, 0);
  grid->addWidget(Button5, 0, 1);
  grid->addWidget(Memo2, 1, 0, 1, 2);
}

void TForm4::buildFooter() {
  Panel2 = NewControl<QWidget>(this, "Panel2");
  auto* row = new QHBoxLayout(Panel2);
  pb1 = NewControl<QProgressBar>(Panel2, "pb1");
  pb1->setRange(0, kProgressMax);
  pb1->setTextVisible(false);
  pb1->hide();
  Button1 = NewControl<QPushButton>(Panel2, "Button1", QString("Refresh"));
  Button3 = NewControl<QPushButton>(Panel2, "Button3", QString("Close"));
  row->addWidget(pb1, 1);
  row->addStretch();
  row->addWidget(Button1);
  row->addWidget(Button3);
  Panel2->hide();  // until the first fill
}

void TForm4::ShowFlightInfo(int index) { fill(index, false); }

// A line from which no index can be read is ignored.
void TForm4::ShowConsoleFlightInfo(const std::string& line) {
  if (const std::optional<int> index = ConsoleLineIndex(line)) fill(*index, true);
}

void TForm4::LookupFlightType(int index) {
  if (!env_.table || index < 0 || index >= kMaxFlights) return;
  const std::string& hex = env_.table->flights[static_cast<std::size_t>(index)].hex;
  // Both services are switched off: nothing is found, nothing changes.
  TGASDataset dataset;
  if (!LookupGas(hex, dataset)) LookupRegistrationDb(hex, dataset);
}

// Takes an index from 0 to kMaxFlights - 1. Any other index, a missing table or a call while busy_
// is set returns without a change. busy_ stays set while events run below, so a click handled
// there cannot start another fill.
void TForm4::fill(int index, bool withoutHash) {
  if (busy_ || !env_.table || index < 0 || index >= kMaxFlights) return;
  busy_ = true;
  const Tflight& f = env_.table->flights[static_cast<std::size_t>(index)];
  // Must come before tn1Change, which takes a hidden Panel1 to mean that there is no aircraft yet.
  Panel1->show();
  Panel2->show();
  Edit2->setText(ToQString(f.label));
  if (env_.ctx->flags.sqlactive && env_.database) {
    fillDatabasePage(f);
  } else {
    // Without the database the type of an earlier aircraft must not stay.
    lbtype->clear();
    if (const std::optional<std::string> name = UserDataXmlName(f.hex))
      WebBrowser1->Navigate(QUrl::fromLocalFile(PathToQString(userDataFolder() / *name)));
    else
      WebBrowser1->ShowNotFound(ToQString(f.hex));
  }
  showHeader(f, withoutHash);
  tn1->setTabText(kDatabaseTab, "Database");
  // Set before the window is shown and the tab filled, because openImageSearch finds the aircraft
  // through it.
  flightIndex_ = index;
  setWindowTitle(kCaption);
  show();
  raise();
  activateWindow();
  LetMessagesRun();
  // A new aircraft does not by itself change the tab, so no signal would come; the direct call
  // fills the tab in front for it.
  tn1Change(tn1->currentIndex());
  busy_ = false;
}

void TForm4::fillDatabasePage(const Tflight& f) {
  const std::filesystem::path folder = userDataFolder();
  std::error_code ec;
  // This form reports through ec and does not throw for a file system error. A folder that is
  // already there is no error.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path page = folder / kPageFile;
  std::ostringstream out;
  // On success the row stays in sqlaircraft, where Button1Click and openImageSearch read it later.
  if (env_.database->LookupAircraft(f.hex, sqlaircraft)) {
    WriteAircraftXml(out, sqlaircraft, f.callsign, f.squawk);
    lbtype->setText(ToQString(sqlaircraft.column(kTypeColumn)));
  } else {
    // A look-up that failed leaves the earlier aircraft's row: none of it stays.
    sqlaircraft = EmptyRow();
    WriteAircraftSkeleton(out, f.hex, f.registration);
    lbtype->clear();
  }
  // The file has to be written before the browser is sent to it. The name is the same for all
  // aircraft, so the page of the earlier one is replaced.
  WriteFileAtomically(page, out.str());
  WebBrowser1->Navigate(QUrl::fromLocalFile(PathToQString(page)));
}

// Sets the labels that come from the flight itself. lbtype is not among them, as its text comes
// from the database row.
void TForm4::showHeader(const Tflight& f, bool withoutHash) {
  const DetailsHeader h = HeaderOf(f, withoutHash);
  const std::pair<QLabel*, const std::string*> texts[] = {
      {lbcs, &h.lbcs}, {lblat, &h.lblat}, {lblong, &h.lblong}, {lbalt, &h.lbalt},
      {lbvr, &h.lbvr}, {lbgs, &h.lbgs}, {lbtt, &h.lbtt}, {lbsquawk, &h.lbsquawk}};
  for (const auto& [label, text] : texts) label->setText(ToQString(*text));
  SetStatus(lbstatus, h.status);
}

void TForm4::tn1Change(int tab) {
  // Before the first fill there is no aircraft to show: the tab stays.
  if (Panel1->isHidden()) {
    if (tab != shownTab_) {
      // Without the blocker, going back to the earlier tab would emit currentChanged and enter
      // this method again.
      const QSignalBlocker block(tn1);
      tn1->setCurrentIndex(shownTab_);
    }
    return;
  }
  shownTab_ = tab;
  switch (tab) {
    case kStatusTab:
      // Cleared before the look-up, so that values of an earlier aircraft do not stand there while
      // it runs.
      for (QLabel* value : statusValues_) value->clear();
      cbyesterday->setChecked(false);
      // Takes the callsign from the header label and not from the table, so showHeader must have
      // run for this aircraft; fill keeps that order.
      Edit1->setText(ToQString(UpperAscii(FromQString(lbcs->text()))));
      runStatusLookup();
      break;
    case kPlanTab:
      Memo2->clear();
      pb1->hide();
      break;
    case kImageTab:
      openImageSearch();
      pb1->hide();
      break;
    case kMapTab:
      openGreatCircleMap();
      pb1->hide();
      break;
    default:
      pb1->hide();
  }
}

// Looks up the text in Edit1 as it stands, so Refresh keeps a flight the user typed, while
// entering the tab puts the callsign back. The result stays in flightStats_, from which
// openGreatCircleMap takes origin and destination.
void TForm4::runStatusLookup() {
  startProgress();
  LookupFlightStatus(UpperAscii(FromQString(Edit1->text())), cbyesterday->isChecked(), false,
                     flightStatusAnswer_, flightStats_);
  showFlightStats();
  stopProgress();
}

void TForm4::showFlightStats() {
  for (std::size_t k = 0; k < kStatusRows.size(); ++k)
    statusValues_[k]->setText(ToQString(flightStats_.*kStatusRows[k].value));
}

void TForm4::openImageSearch() {
  // The row only counts when it is the shown aircraft's.
  const Tflight& f = env_.table->flights[static_cast<std::size_t>(flightIndex_)];
  // sqlaircraft can belong to another aircraft, since a fill without the database leaves it alone.
  // The addresses are compared without regard to case. An empty hex is ruled out, because it would
  // match the empty address of an EmptyRow.
  const bool own = AsciiEqualsNoCase(sqlaircraft.column(kAddressColumn), f.hex) && !f.hex.empty();
  const std::string templateText =
      env_.imageSearchTemplate ? env_.imageSearchTemplate() : kDefaultImageTemplate;
  const std::string query = ImageSearchQuery(templateText, own ? sqlaircraft : EmptyRow());
  WebBrowser2->Navigate(WebUrl(ImageSearchUrl(env_.endpoints.imageSearch, query)));
}

void TForm4::openGreatCircleMap() {
  WebBrowser3->Navigate(WebUrl(GreatCircleUrl(env_.endpoints.greatCircleMap, flightStats_.origin,
                                              flightStats_.destination)));
}

void TForm4::Button1Click() {
  if (!env_.table) return;
  const Tflight& f = env_.table->flights[static_cast<std::size_t>(flightIndex_)];
  // A dropped flight gets the Deleted status alone: the other labels keep their last values and no
  // look-up runs.
  if (f.dropped) {
    SetStatus(lbstatus, DetailsStatus::Deleted);
    return;
  }
  lbtype->setText(ToQString(sqlaircraft.column(kTypeColumn)));
  showHeader(f, false);
  if (tn1->currentIndex() == kStatusTab) runStatusLookup();
}

// "Label" and "File + Label" work on the route of a status answer, which
// the switched-off look-up never gives.
void TForm4::Button2Click() {}
void TForm4::Button4Click() {}

// Uses the same busy_ flag as fill, so neither can start inside the other. There is no return
// between setting the flag and clearing it, which keeps the button and the progress bar from
// staying in their busy state.
void TForm4::Button5Click() {
  if (busy_) return;
  busy_ = true;
  Button5->setEnabled(false);
  startProgress();
  Memo2->clear();
  const std::string flight = UpperAscii(FromQString(Edit2->text()));
  Edit2->setText(ToQString(flight));
  // Lets the emptied memo and the progress bar be drawn before the request starts.
  LetMessagesRun();
  HttpRequest request =
      FlightPlanRequest(FlightTrackingUrl(env_.endpoints.flightTracking, flight));
  // The get call hands back its answer directly, so these limits bound how long the click can hold
  // up the window.
  request.connectTimeoutMs = env_.loadConnectTimeoutMs;
  request.readTimeoutMs = env_.loadReadTimeoutMs;
  // Without a client an empty response goes through the same formatting as a real answer.
  const HttpResponse answer = env_.http ? env_.http->get(request) : HttpResponse{};
  Memo2->setPlainText(QString::fromUtf8(FlightPlanMemo(answer, env_.endpoints.notFoundHeading)));
  stopProgress();
  Button5->setEnabled(true);
  busy_ = false;
}

// Set to 0 before it is shown, so the bar does not appear at the point where the last run stopped.
void TForm4::startProgress() {
  pb1->setValue(0);
  pb1->show();
  Timer1->start();
}

void TForm4::stopProgress() {
  Timer1->stop();
  pb1->hide();
}

void TForm4::Timer1Timer() {
  // Shows activity and not real progress: the bar climbs from 0 to 10 and starts over, so one
  // round is 11 ticks of 250 ms, or 2.75 seconds.
  pb1->setValue(pb1->value() >= kProgressMax ? 0 : pb1->value() + 1);
  LetMessagesRun();
}

void TForm4::FormShow() {
  cbyesterday->setChecked(false);
  // Centres the image: a panel 160 wide and an image 100 wide give x = 30.
  Image1->move((Panel7->width() - Image1->width()) / 2, (Panel7->height() - Image1->height()) / 2);
  // A window shown again on the plan, image or map tab goes back to the database tab, while the
  // status tab stays. fill reads the current tab after show(), so it already sees this change.
  if (tn1->currentIndex() >= kPlanTab) tn1->setCurrentIndex(kDatabaseTab);
  LetMessagesRun();
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// Those leave the tab and the check box alone.
void TForm4::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TForm4::HidePicturePanel() { Panel7->hide(); }

std::filesystem::path TForm4::userDataFolder() const { return env_.ctx->appdir / "userdata"; }

}  // namespace torvask
