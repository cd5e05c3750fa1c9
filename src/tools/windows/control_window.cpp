/*
 * Runs the control window. The constructor builds the pages, the log and the route fetch, connects
 * the handlers and loads the airline list from disk; after that signals drive the work. A timer
 * tick runs one round of the route fetch, which also gives the delay to the next one. The renew
 * button downloads the list, asks, saves it and then shows it, and the report button turns the
 * histogram and the slider's threshold into three memos and files. The pages must be built before
 * the handlers are connected, because building them sets the control pointers that connect needs.
 */
#include "tools/windows/control_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "tools/core/alphaid.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr const char* kLongCaption = "BST and TCP and Radar control";
constexpr const char* kShortCaption = "BST and TCP control";
// Follows from the order of the addTab calls in the constructor. Moving a tab there means changing
// this number too.
constexpr int kRadarsTab = 1;

// Replaces the whole content, so an empty list leaves the memo empty. The join puts no newline
// after the last line.
void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << ToQString(line);
  memo->setPlainText(text.join('\n'));
}

}  // namespace

// The null parent makes this a top-level window that its creator owns. env is moved into env_
// here, so the body has to read env_.
Tfodb::Tfodb(ControlWindowEnv env)
    : QWidget(nullptr, Qt::Tool), prthistogram(kPrtCount), env_(std::move(env)) {
  setObjectName(window_names::kControl);
  setWindowTitle(kLongCaption);
  TabbedNotebook1 = NewControl<QTabWidget>(this, "TabbedNotebook1");
  TabbedNotebook1->addTab(bstPage(), "BST / TCP");
  TabbedNotebook1->addTab(radarsPageWidget(), "Radars");
  TabbedNotebook1->addTab(terminalPage(), "Terminal");
  // Hidden and left out of the layout: it holds the loaded list in memory, filled by FormCreate
  // and again by Button4Click.
  translation = NewControl<QPlainTextEdit>(this, "translation");
  translation->hide();
  Button1 = NewControl<QPushButton>(this, "Button1", "Close");
  BitBtn2 = NewControl<QPushButton>(this, "BitBtn2", "Help");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabbedNotebook1, 1);
  layout->addLayout(buttons);

  fstatstimer = new QTimer(this);
  fstatstimer->setObjectName("fstatstimer");
  // Sets the interval without starting the timer; StartRouteFetchTimer does that.
  fstatstimer->setInterval(kRouteFetchStartMs);

  const Clock& clock = env_.clock ? *env_.clock : DefaultClock();
  log_ = std::make_unique<FlightStatsLog>(env_.programFolder / "skarnel-logs" / "flightstats.log",
                                          clock, env_.startOffsetSec, env_.dateFormat);
  RouteFetchEnv fetch;
  fetch.table = env_.table;
  fetch.routes = env_.routes;
  fetch.lookup = env_.lookup;
  fetch.processMessages = env_.processMessages;
  // Reaches log_ through this at the time of the call, so log_ must exist whenever the fetch runs.
  // It is created above, and because routeFetch_ is declared after it in the class, routeFetch_ is
  // destroyed first.
  fetch.log = [this](bool success, const std::string& label, const std::string& message) {
    log_->Write(success, label, message);
  };
  // Hands over the address of the shared flag and not its present value, or null when no flags are
  // linked.
  fetch.lookupBusy = env_.flags ? &env_.flags->lookupbusy : nullptr;
  routeFetch_ = std::make_unique<RouteFetch>(std::move(fetch));
  connectHandlers();
  FormCreate();
}

Tfodb::~Tfodb() = default;

void Tfodb::connectHandlers() {
  connect(fstatstimer, &QTimer::timeout, this, &Tfodb::fstatstimerTimer);
  // A disabled tab can still be chosen from code; the page stays refused.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int index) {
    // Going back to page 0 emits currentChanged again, now with index 0. That fails the test, so
    // the redirect ends after one step.
    if (index == kRadarsTab && !radarsPage_) TabbedNotebook1->setCurrentIndex(0);
  });
  connect(Button1, &QPushButton::clicked, this, &Tfodb::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &Tfodb::Button4Click);
  connect(burpt, &QPushButton::clicked, this, &Tfodb::burptClick);
  connect(pnplotcolor, &ColorPanel::doubleClicked, this, &Tfodb::pnplotcolorClick);
  connect(Button2, &QPushButton::clicked, this, &Tfodb::ClearPlotClick);
  connect(Button3, &QPushButton::clicked, this, &Tfodb::ClearPlotClick);
  connect(Updatelist1, &QAction::triggered, this, &Tfodb::Updatelist1Click);
  connect(spbbstfile, &SpeedButton::onClick, this, &Tfodb::spbbstfileClick);
  connect(cbclock, &ComboBox::onChange, this, &Tfodb::cbclockChange);
  connect(TrackBar1, &QSlider::valueChanged, this, &Tfodb::TrackBar1Change);
  connect(BitBtn7, &QPushButton::clicked, RichEdit1, &QTextEdit::clear);
  // siteBox fills both arrays under the same site index, so one index pairs a button with its
  // list.
  for (std::size_t site = 0; site < lbssr.size(); ++site) {
    connect(clearSite[site], &QPushButton::clicked, lbssr[site], &QListWidget::clear);
    connect(lbssr[site], &QListWidget::itemDoubleClicked, lbssr[site], &QListWidget::clear);
  }
  // The page builders have collected these fields. Without the filter their events would not reach
  // eventFilter.
  for (QLineEdit* edit : selectOnEntry_) edit->installEventFilter(this);
}

// A missing file is no error: the list then starts empty.
void Tfodb::FormCreate() {
  const std::filesystem::path file = alphaIdFile();
  if (std::filesystem::exists(file)) SetLines(translation, ReadAlphaId(file));
}

std::filesystem::path Tfodb::alphaIdFile() const {
  return env_.programFolder / "skarnel-routes" / "alphaid.txt";
}

// The flag must be set before the page is chosen. setCurrentIndex emits currentChanged at once,
// and with the flag still false the handler would send the choice of the Radars page back to page
// 0.
void Tfodb::setRadarsPage(bool on) {
  radarsPage_ = on;
  TabbedNotebook1->setTabEnabled(kRadarsTab, on);
  TabbedNotebook1->setCurrentIndex(on ? kRadarsTab : 0);
  setWindowTitle(on ? kLongCaption : kShortCaption);
}

void Tfodb::StartRouteFetchTimer() { fstatstimer->start(kRouteFetchStartMs); }

// With the box unchecked the timer is left running, so checking it later takes effect at the next
// timeout.
void Tfodb::fstatstimerTimer() {
  if (!cbautopop->isChecked()) return;
  // The fetch was given processMessages and may run the event loop inside Tick. A timer still
  // running could then start a second Tick within the first.
  fstatstimer->stop();
  // The result is the next interval in milliseconds. No timer is started once the program is
  // quitting.
  const int next = routeFetch_->Tick();
  if (!(env_.flags && env_.flags->quitting)) fstatstimer->start(next);
}

// close() sends a close event, so this button and the window frame both end in closeEvent and its
// closed callback.
void Tfodb::Button1Click() { close(); }

void Tfodb::alphaIdFailed() {
  if (!env_.dialogs) return;
  MessageBoxRequest box;
  box.text = "Update failed.";
  box.caption = "alphaid.txt";
  box.icon = DialogIcon::Warning;
  env_.dialogs->messageBox(box);
}

// A missing server or client, a failed response, a body that gives no lines and a failed save all
// end in the warning. Answering No ends without one. In all these cases translation keeps its old
// text.
void Tfodb::Button4Click() {
  const auto server = AlphaIdServer(std::getenv(kAlphaIdServerVariable));
  if (!server || !env_.http) return alphaIdFailed();
  const HttpResponse response = env_.http->get(AlphaIdRequest(*server));
  if (!response.ok()) return alphaIdFailed();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto lines = AlphaIdLines(response.body);
  QApplication::restoreOverrideCursor();
  if (!lines) return alphaIdFailed();
  MessageBoxRequest ask;
  ask.text = "Update completed. Save and activate data?.";
  ask.caption = "alphaid.txt";
  ask.icon = DialogIcon::Question;
  ask.buttons = {DialogButton::Yes, DialogButton::No};
  // Without dialogs nobody can agree, so that counts as No.
  if (!env_.dialogs || env_.dialogs->messageBox(ask) != DialogButton::Yes) return;
  // The list in use changes only with the file, so the two never differ.
  if (!SaveAlphaId(alphaIdFile(), *lines)) return alphaIdFailed();
  SetLines(translation, *lines);
}

// The memos are cleared first, so a report with nothing listed leaves them empty instead of
// showing earlier rows. The Max hits label is set in that case too, but no files are written.
void Tfodb::burptClick() {
  for (QPlainTextEdit* memo : {Memo1, memo2, memo3}) memo->clear();
  const PrtReport report = MakePrtReport(prthistogram, TrackBar1->value());
  Label48->setText("Max hits: " + QString::number(report.maxHits));
  if (!report.listed) return;
  SetLines(Memo1, report.byPrt);
  SetLines(memo2, report.byHits);
  SetLines(memo3, report.byLsa);
  WritePrtReport(env_.programFolder / "skarnel-logs", report);
}

void Tfodb::pnplotcolorClick() {
  if (!env_.dialogs) return;
  if (const auto chosen = env_.dialogs->chooseColor(pnplotcolor->color())) pnplotcolor->setColor(*chosen);
}

void Tfodb::ClearPlotClick() {
  if (!env_.dialogs) return;
  MessageBoxRequest ask;
  ask.text = "Are you sure to delete the plot file?";
  ask.caption = "Skarnel Tavrix Edition";
  ask.icon = DialogIcon::Question;
  ask.buttons = {DialogButton::Yes, DialogButton::No};
  env_.dialogs->messageBox(ask);  // there is no plot file to delete
}

// The list is cleared before the table is checked, so without a table it ends up empty.
void Tfodb::Updatelist1Click() {
  edaircraft->clear();
  if (!env_.table) return;
  for (const Tflight& f : env_.table->flights)
    if (!f.dropped) edaircraft->addItem(ToQString(f.hex));
}

void Tfodb::spbbstfileClick() {
  if (env_.bstfileClick) env_.bstfileClick(spbbstfile);
}

// Text that is not a number leaves rxclockmhz at its last value.
void Tfodb::cbclockChange() {
  bool ok = false;
  const double mhz = cbclock->currentText().toDouble(&ok);
  if (ok) rxclockmhz = mhz;
}

void Tfodb::TrackBar1Change() {
  Label49->setText("Min hits: " + QString::number(TrackBar1->value()) + "%");
}

void Tfodb::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (env_.closed) env_.closed();
}

void Tfodb::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control did not take go to the radar windows.
  if (env_.forwardKey) return env_.forwardKey(event);
  QWidget::keyPressEvent(event);
}

// The selection waits for the event loop, because the field handles the mouse press after this
// filter and would drop a selection made now. The field is also the timer's context object, so
// nothing runs if it is deleted first.
bool Tfodb::eventFilter(QObject* watched, QEvent* event) {
  // Entering or clicking a pulse or squawk field selects its whole text.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  // The base class returns false, which lets the field go on to handle the event itself.
  return QWidget::eventFilter(watched, event);
}

}  // namespace torvask
