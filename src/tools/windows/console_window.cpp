/*
 * Lays out three aircraft lists under a panel of codes, toggles and position boxes, and turns
 * clicks and keys in the lists into hints, flight look-ups, marks and radar moves. An event filter
 * on the lists and their viewports passes each input to a handler, which finds the aircraft
 * through the index that the selected line carries. A click sets busy_ and starts Timer1; its
 * timeout or a marking key clears busy_, which the owner of the lists asks for before emptying
 * them. The splitter holds departures, arrivals and local in that order, and the height handling
 * relies on it.
 */
#include "tools/windows/console_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/atomic_file.h"
#include "tools/core/console_lists.h"
#include "tools/core/console_rules.h"
#include "tools/core/flight_info_actions.h"
#include "tools/core/radar_actions.h"
#include "tools/windows/list_lines.h"
#include "tools/windows/tool_windows.h"
#include "tools/windows/window_links.h"
#include "traffic/core/flight_lists.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/shell/traffic_shell.h"
#include "ui/combo_box.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace torvask {

namespace {

constexpr int kConsoleRowHeight = 12;
constexpr int kListPanelHeight = 60;

SpeedButton* Toggle(QWidget* parent, const char* name, const char* caption, int group) {
  auto* button = NewControl<SpeedButton>(parent, name);
  button->setText(caption);
  // The callers pass 1 to 5, one number per button; a shared number would put two toggles in one
  // group.
  button->setGroupIndex(group);  // alone in its group: a toggle of its own
  button->setAllowAllUp(true);
  return button;
}

// "00" .. the last number, each `width` digits.
std::vector<std::string> Numbers(int count, int width) {
  std::vector<std::string> items;
  for (int n = 0; n < count; ++n) {
    std::string text = std::to_string(n);
    // Pads on the left: 7 with width 3 gets two zeros and becomes "007". The max keeps a number
    // wider than the width from turning into a huge unsigned count.
    items.push_back(std::string(std::size_t(std::max(0, width - int(text.size()))), '0') + text);
  }
  return items;
}

ComboBox* PositionBox(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* box = NewControl<ComboBox>(parent, name);
  box->setItems(items);
  // The items must be in place before the first one can be selected. The boxes thus start at N 00
  // 00 and E 000 00.
  box->setItemIndex(0);
  return box;
}

}  // namespace

Tfoconsole::Tfoconsole(const QString& objectName, const QString& caption, ConsoleWindowDeps deps)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      Timer1(new QTimer(this)),
      deps_(std::move(deps)) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setMaximumWidth(kMaxWidth);
  buildPanel();

  auto* departuresTitle = new QHBoxLayout;
  departuresTitle->setSpacing(1);
  auto* title = new QLabel("D e p a r t u r e s", this);
  Button1 = NewControl<QPushButton>(this, "Button1", "^");
  Button1->setToolTip("Show/hide the top panel");
  Button3 = NewControl<QPushButton>(this, "Button3", "t");
  Button3->setToolTip("Restore last view before center");
  Button4 = NewControl<QPushButton>(this, "Button4");
  Button4->setToolTip("Restore airport as center");
  // Without focus of their own, the buttons leave the keyboard with the list, so its marking keys
  // still work after a click here.
  for (QPushButton* b : {Button1, Button3, Button4}) b->setFocusPolicy(Qt::NoFocus);
  departuresTitle->addWidget(title, 1);
  departuresTitle->addWidget(Button1);
  departuresTitle->addWidget(Button3);
  departuresTitle->addWidget(Button4);
  auto* departures = new QWidget(this);
  auto* departuresLayout = new QVBoxLayout(departures);
  departuresLayout->setContentsMargins(0, 0, 0, 0);
  departuresLayout->setSpacing(1);
  departuresLayout->addLayout(departuresTitle);
  lblocal = makeList(departures, "lblocal");
  departuresLayout->addWidget(lblocal, 1);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setChildrenCollapsible(false);
  // Must be added before the two titled panels: keepPanelHeight and setVisible treat splitter
  // index 0 as the departures.
  splitter_->addWidget(departures);
  Panel3 = titledList("Panel3", "A r r i v a l s", "lbarrs", lbarrs);
  Panel2 = titledList("Panel2", "L o c a l", "lbsq", lbsq);
  // The other panels keep a stretch of 0, so the departures take up the change when the window is
  // resized.
  splitter_->setStretchFactor(0, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(Panel1);
  layout->addWidget(splitter_, 1);
  resize(319, 439);

  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kHintMs);
  connect(Timer1, &QTimer::timeout, this, &Tfoconsole::Timer1Timer);
  connect(edroute, &QLineEdit::textChanged, this, &Tfoconsole::edrouteChange);
  connect(Button1, &QPushButton::clicked, this, &Tfoconsole::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &Tfoconsole::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &Tfoconsole::Button4Click);
  connect(spbONG, &SpeedButton::onClick, this, &Tfoconsole::spbONGClick);
  connect(spbfilsq, &SpeedButton::onClick, this, &Tfoconsole::spbONGClick);
  // The text was set before textChanged was connected, so this first call brings the button's
  // caption and the home airport in line with it.
  edrouteChange();
}

Tfoconsole::~Tfoconsole() = default;

void Tfoconsole::buildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  edroute = NewControl<QLineEdit>(Panel1, console_control::edroute, "HAM");
  edroute->setMaxLength(3);
  edroute->setMaximumWidth(40);
  const char* const squawks[] = {"7000", "", "464", "00"};
  for (int n = 1; n <= 4; ++n) {
    // The names count from 1 and the texts from 0: edsq3 starts with "464".
    auto* edit = NewControl<QLineEdit>(Panel1, ("edsq" + std::to_string(n)).c_str(), squawks[n - 1]);
    edit->setMaxLength(4);
    edit->setMaximumWidth(44);
    edsq.push_back(edit);
  }
  sbarrs = Toggle(Panel1, "sbarrs", "Arr", 1);
  sbdeps = Toggle(Panel1, "sbdeps", "Dep", 2);
  sbsq = Toggle(Panel1, "sbsq", "SQ", 3);
  spbfilsq = Toggle(Panel1, "spbfilsq", "Filter", 4);
  spbONG = Toggle(Panel1, "spbONG", "ONG", 5);
  cblat0 = PositionBox(Panel1, "cblat0", {"N", "S"});
  // Numbers stops one short of its count, so the degrees end at 89 here and at 179 for the
  // longitude.
  cblat1 = PositionBox(Panel1, "cblat1", Numbers(90, 2));
  cblat2 = PositionBox(Panel1, "cblat2", Numbers(100, 2));
  cblong0 = PositionBox(Panel1, "cblong0", {"E", "W"});
  cblong1 = PositionBox(Panel1, "cblong1", Numbers(180, 3));
  cblong2 = PositionBox(Panel1, "cblong2", Numbers(100, 2));

  auto* codes = new QHBoxLayout;
  codes->addWidget(new QLabel("Airport", Panel1));
  codes->addWidget(edroute);
  codes->addWidget(new QLabel("SQ", Panel1));
  for (QLineEdit* edit : edsq) codes->addWidget(edit);
  codes->addStretch();
  auto* toggles = new QHBoxLayout;
  for (SpeedButton* b : {sbarrs, sbdeps, sbsq, spbfilsq, spbONG}) toggles->addWidget(b);
  toggles->addStretch();
  auto* position = new QHBoxLayout;
  for (ComboBox* box : {cblat0, cblat1, cblat2, cblong0, cblong1, cblong2}) position->addWidget(box);
  position->addStretch();
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(1, 1, 1, 1);
  panel->setSpacing(1);
  panel->addLayout(codes);
  panel->addLayout(toggles);
  panel->addLayout(position);
}

QListView* Tfoconsole::makeList(QWidget* parent, const char* name) {
  // The row callback reads deps_ each time it runs, so changed colours or traffic show without
  // building the list again.
  auto* list = MakeLinesView(
      parent, name, QAbstractItemView::SingleSelection,
      [this](const std::string& line) {
        return AircraftListRow(ConsoleRow, line, deps_.traffic, deps_.colours, deps_.radar, 2);
      },
      kConsoleRowHeight);
  // Key events arrive at the list itself but mouse events at its viewport, so the filter has to
  // watch both.
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  return list;
}

// Adds a panel with a title and a list to the end of the splitter. The list goes out through the
// reference and the panel is the return value, so the caller's panel member is still null while
// this runs.
QWidget* Tfoconsole::titledList(const char* panelName, const char* title, const char* listName,
                                QListView*& list) {
  auto* panel = new QWidget(splitter_);
  panel->setObjectName(panelName);
  splitter_->addWidget(panel);
  // The settings size the panel by resizing it; the splitter takes that on.
  panel->installEventFilter(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(new QLabel(title, panel));
  list = makeList(panel, listName);
  list->setMinimumHeight(kConsoleRowHeight);  // the settings may make the panel small
  layout->addWidget(list, 1);
  // setVisible reads this height back when the window is shown, so the panel gets it unless
  // something resizes it first.
  panel->resize(panel->width(), kListPanelHeight);
  return panel;
}

// The cast is unchecked: pass only lists that makeList built.
ListLinesModel* Tfoconsole::modelOf(const QListView* list) const {
  return static_cast<ListLinesModel*>(list->model());
}

void Tfoconsole::setLines(QListView* list, std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return ListLineLess(a, b); });
  // The list colours may have changed with a settings load since the last fill.
  if (deps_.colours) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, ToQColor(deps_.colours->displaycolors[kColorNoPosListBackground]));
    // Setting a palette makes the widget update itself, so an unchanged one is not set again.
    if (palette != list->palette()) list->setPalette(palette);
  }
  modelOf(list)->setLines(std::move(lines));
}

// Does not look at busy_ itself; the caller has to ask consoleBusy() first, or a hint's line
// disappears under the user.
void Tfoconsole::clearLists() {
  for (QListView* list : {lblocal, lbarrs, lbsq})
    if (modelOf(list)->rowCount() > 0) modelOf(list)->setLines({});
}

std::string Tfoconsole::selectedLine(const QListView* list) const {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  // The row is compared with the model's current count so that a selection left from a longer list
  // cannot index past the end.
  if (rows.isEmpty() || rows.front().row() >= modelOf(list)->rowCount()) return {};
  return modelOf(list)->line(rows.front().row());
}

// Falls back to a null object, so callers can use the result without testing the link.
RadarActions& Tfoconsole::radar() const { return deps_.radar ? *deps_.radar : NullRadarActions(); }

// Gives 1 without asking whether that window is visible; listDblClick makes its own choice because
// it does nothing when neither is.
int Tfoconsole::radarTag() const { return radar().visible(2) ? 2 : 1; }

// Runs on every keystroke, so the home airport may be incomplete for a moment. Only the caption is
// put in upper case: typing "ham" shows "HAM" on the button and passes on "ham".
void Tfoconsole::edrouteChange() {
  Button4->setText(edroute->text().toUpper());
  // The route look-up compares the routes' ends with it.
  if (deps_.traffic) deps_.traffic->routes.setHomeAirport(FromQString(edroute->text()));
}

// Resizes the window by the panel's height so that the lists keep theirs. With a panel of 80, a
// window of 439 shrinks to 359 and grows back to 439.
void Tfoconsole::Button1Click() {
  const int panelHeight = Panel1->height();
  // isHidden() tells whether the panel itself was hidden; isVisible() would also be false while
  // the whole window is.
  const bool show = Panel1->isHidden();
  Panel1->setVisible(show);
  resize(width(), height() + (show ? panelHeight : -panelHeight));
}

void Tfoconsole::Button3Click() {
  const int tag = radarTag();
  radar().restoreView(tag);
  radar().redraw(tag);
}

void Tfoconsole::Button4Click() {
  // A box without an item (a stored index the list lacks) gives no position.
  const auto lat = ConsoleCoordinate(cblat0->text(), cblat1->text(), cblat2->text(), "S");
  const auto lon = ConsoleCoordinate(cblong0->text(), cblong1->text(), cblong2->text(), "W");
  // Both halves must be valid before the radar is touched, so an incomplete position leaves the
  // view alone.
  if (!lat || !lon) return;
  const int tag = radarTag();
  radar().centreOn(tag, *lat, *lon);
  radar().redraw(tag);
}

// Serves the clicks of both "ONG" and "Filter" but tests only "ONG", so a click on "Filter"
// reloads the file while "ONG" is down. Releasing "ONG" leaves the loaded text in place.
void Tfoconsole::spbONGClick() {
  if (!spbONG->pushedDown() || !deps_.blacklist) return;
  QPlainTextEdit* list = deps_.blacklist();
  std::string text;
  // A file that cannot be read keeps the list's present text.
  if (!list || !ReadWholeFile(deps_.programFolder / "blacklist.txt", text)) return;
  list->setPlainText(ToQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Tfoconsole::listClick(QListView* list, Qt::KeyboardModifiers modifiers) {
  // Starting a running timer restarts it, so the busy time counts 2300 ms from the last click.
  // This and busy_ come before the returns below, so a click without a hint holds the lists as
  // well.
  Timer1->start();
  busy_ = true;
  // The keys held at the click itself decide, not the last key events seen.
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) {
    const std::string line = selectedLine(list);
    const int i = ListLineIndex(line);
    if (i < 0 || !deps_.flightInfo) return;
    // Shift is tested first and wins when both keys are held.
    if (modifiers & Qt::ShiftModifier) return deps_.flightInfo->LookupFlightType(i);
    return deps_.flightInfo->ShowConsoleFlightInfo(line);
  }
  const std::string line = selectedLine(list == lbarrs ? lbarrs : lblocal);
  if (line.empty()) return;
  hint_ = ToQString(ConsoleHint(line));
  setToolTip(hint_);
  if (!hint_.isEmpty()) QToolTip::showText(QCursor::pos(), hint_, list);
}

void Tfoconsole::Timer1Timer() {
  busy_ = false;
  // A QTimer repeats by default; stopping it here makes it fire once per click.
  Timer1->stop();
  hint_.clear();
  setToolTip({});
  QToolTip::hideText();
}

// Makes a visible radar window follow the selected aircraft, preferring window 2 to window 1.
void Tfoconsole::listDblClick(QListView* list) {
  const int i = ListLineIndex(selectedLine(list));
  if (i < 0 || !deps_.traffic) return;
  const Tflight& f = deps_.traffic->table.flights[std::size_t(i)];
  // A line can be older than the state of its entry, so an aircraft that is no longer active or
  // was dismissed is not followed.
  if (f.active != 1 || f.dismissed) return;
  const int tag = radar().visible(2) ? 2 : radar().visible(1) ? 1 : 0;
  if (tag == 0) return;
  // Centring on GPS is unchecked before the follow starts, and the redraw comes last so that it
  // shows the finished state.
  radar().uncheckCentreOnGps(tag);
  radar().followFlight(tag, i);
  radar().saveView(tag);
  radar().redraw(tag);
}

// Every path returns true, and the event filter passes that on, so the view's own key handling,
// such as moving with the arrows, never sees a key press.
bool Tfoconsole::listKeyDown(QListView* list, QKeyEvent* event) {
  const int key = event->key();
  const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt;
  if (modifierKey || list == lbsq || !deps_.traffic) return true;
  // Qt numbers letters by their upper-case ASCII code, so Q arrives as 81 whether or not Shift is
  // held. Escape lies far above that range and is mapped to 27 by hand; other keys outside ASCII
  // become -1.
  const std::optional<ConsoleMark> mark =
      ConsoleMarkOfKey(key == Qt::Key_Escape ? 27 : key >= 0 && key < 128 ? key : -1);
  const int i = ListLineIndex(selectedLine(list));
  if (!mark || i < 0) return true;
  ApplyConsoleMark(*mark, deps_.traffic->table.flights[std::size_t(i)], deps_.traffic->routes);
  // Ends the busy time early so that the lists can be emptied again. The timer runs on and still
  // takes the hint away.
  busy_ = false;
  return true;
}

void Tfoconsole::setVisible(bool visible) {
  // Heights set while the window was hidden would be lost to the first
  // layout of the splitter: it takes them on once it has its own height.
  const bool showing = visible && isHidden();
  // Read before the base call, because showing the window lays out the splitter and may change
  // both heights.
  const int arrivals = Panel3->height(), local = Panel2->height();
  QWidget::setVisible(visible);
  if (!showing) return;
  int total = 0;
  for (int size : splitter_->sizes()) total += size;
  // The departures get what is left: of a total of 380, two panels of 60 leave 260. The max keeps
  // panels taller than the total from giving a negative size.
  splitter_->setSizes({std::max(0, total - arrivals - local), arrivals, local});
}

// Carries a panel's new height into the splitter and settles the difference with the departures.
// With sizes 260, 60, 60, an arrivals panel resized to 100 gives 220, 100, 60.
void Tfoconsole::keepPanelHeight(QWidget* panel) {
  const int index = splitter_->indexOf(panel);
  QList<int> sizes = splitter_->sizes();
  // Index -1 means the panel is not in the splitter and 0 is the departures list. The test for
  // equal heights also ends the recursion, since setSizes resizes the panel and brings its Resize
  // event back here.
  if (index <= 0 || index >= sizes.size() || sizes[index] == panel->height()) return;
  // The departures list gives or takes the difference.
  sizes[0] = std::max(0, sizes[0] + sizes[index] - panel->height());
  sizes[index] = panel->height();
  splitter_->setSizes(sizes);
}

bool Tfoconsole::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == Panel2 || watched == Panel3)) {
    keepPanelHeight(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
  }
  for (QListView* list : {lblocal, lbarrs, lbsq}) {
    if (!list) continue;  // still being built
    // The list's keys end here; mouse events go on to the base call and so still reach the view.
    if (watched == list && event->type() == QEvent::KeyPress)
      return listKeyDown(list, static_cast<QKeyEvent*>(event));
    if (watched != list->viewport()) continue;
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
      break;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) break;
    // Qt sends press, release, double click, release. The first release has already run listClick,
    // so a double click shows the hint as well as following the aircraft; the flag makes the last
    // release do nothing.
    if (event->type() == QEvent::MouseButtonDblClick) {
      listDblClick(list);
      doubleClicked_ = true;
    } else if (!std::exchange(doubleClicked_, false)) {
      // The release that ends a double click is no click of its own.
      listClick(list, mouse->modifiers());
    }
    break;
  }
  return QWidget::eventFilter(watched, event);
}

// Runs when the window is closed, not when it is merely hidden, so hiding it by code does not
// report through closed.
void Tfoconsole::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (deps_.closed) deps_.closed();
}

void RegisterConsole(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                     std::shared_ptr<FlightInfoActions> flightInfo) {
  // The factory calls this later, when the window is wanted, so deps and flightInfo are captured
  // by value; the shared pointer keeps the actions alive until then.
  factory.add("Tfoconsole", [deps, flightInfo](const QString& objectName, const QString& caption) {
    ConsoleWindowDeps window;
    window.traffic = deps.traffic ? &deps.traffic->core() : nullptr;
    window.colours = deps.colours;
    window.radar = deps.radar;
    window.flightInfo = flightInfo;
    if (deps.ctx) window.programFolder = deps.ctx->appdir;
    const auto mainWindow = deps.mainWindow;
    // Asks for the main window on each call instead of once here, so the console can be built
    // before it exists. A null result makes spbONGClick do nothing.
    window.blacklist = [mainWindow]() -> QPlainTextEdit* {
      TForm1* main = mainWindow ? mainWindow() : nullptr;
      return main ? main->blacklist : nullptr;
    };
    window.closed = [] { ReleaseButton(window_names::kMain, "sbatc"); };
    auto console = std::make_unique<Tfoconsole>(objectName, caption, std::move(window));
    // The two functions hold a plain pointer while the caller receives ownership, so the console
    // must live as long as they are called. Building another console replaces both.
    if (ConsoleLists* lists = deps.consoleLists) {
      Tfoconsole* made = console.get();
      lists->busy = [made] { return made->consoleBusy(); };
      lists->clear = [made] { made->clearLists(); };
    }
    return console;
  });
}

}  // namespace torvask
