/*
 * Shows the stack list of one radar window, chosen by Tag, and turns clicks and keys on its lines
 * into actions on the flight or the radar. The lines, selected row, top row and caption live in
 * the shared StackListModel: its listener runs ShowLines, which copies them into the view, while
 * topRowChanged and selectionChanged write the user's moves back. eventFilter receives the mouse
 * and keys and passes them to the handlers, which use activeFlightOf to get from a row to a
 * flight. The pointers in deps_ may be null, so the handlers check them or use a substitute.
 */
#include "tools/windows/stack_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <utility>

#include "tools/core/console_rules.h"
#include "tools/core/flight_info_actions.h"
#include "tools/core/radar_actions.h"
#include "tools/windows/list_lines.h"
#include "tools/windows/window_links.h"
#include "traffic/core/flight_lists.h"
#include "traffic/core/stack_list_model.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace torvask {

namespace {

constexpr int kSortGroup = 1;

SpeedButton* MakeSortButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new SpeedButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGroupIndex(kSortGroup);  // one of them is always down
  return button;
}

}  // namespace

TForm6::TForm6(const QString& objectName, const QString& caption, int tag, StackWindowDeps deps)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      Tag(tag),
      Timer1(new QTimer(this)),
      deps_(deps) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setMaximumWidth(kMaxWidth);
  buildPanel();
  buildList();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(Panel1);
  layout->addWidget(lbstack1, 1);
  resize(kMaxWidth, 300);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kHintMs);
  connect(Timer1, &QTimer::timeout, this, &TForm6::Timer1Timer);
  // Key preview: the window sees every key before the list.
  installEventFilter(this);
  // This has to come after buildPanel and buildList: a child created later would not be filtered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  lbstack1->viewport()->installEventFilter(this);
  // The model outlives the window.
  if (deps_.lines)
    deps_.lines->addListener([window = QPointer<TForm6>(this)] {
      // The listener stays in the model after the window is gone; the QPointer is null by then and
      // the call does nothing.
      if (window) window->ShowLines();
    });
}

TForm6::~TForm6() = default;

void TForm6::buildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(list_control::Panel1);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(1);
  spbsortid = MakeSortButton(Panel1, list_control::spbsortid, "ID");
  spbsortalt = MakeSortButton(Panel1, list_control::spbsortalt, "Alt");
  spbsortreg = MakeSortButton(Panel1, list_control::spbsortreg, "Reg");
  spbsortsq = MakeSortButton(Panel1, list_control::spbsortsq, "SSR");
  spbsortid->setPushedDown(true);
  cbuconly = new QCheckBox("UC only", Panel1);
  cbuconly->setObjectName(list_control::cbuconly);
  Button3 = new QPushButton("t", Panel1);
  Button3->setObjectName("Button3");
  Button3->setToolTip("Restore last view before center");
  // A click here leaves the keyboard focus where it was, so keys still go to the list.
  Button3->setFocusPolicy(Qt::NoFocus);
  connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
  for (QWidget* w : std::initializer_list<QWidget*>{spbsortid, spbsortalt, spbsortreg, spbsortsq,
                                                    cbuconly, Button3})
    row->addWidget(w);
  row->addStretch();
}

void TForm6::buildList() {
  lbstack1 = MakeLinesView(
      this, "lbstack1", QAbstractItemView::SingleSelection,
      [this](const std::string& line) {
        return AircraftListRow(StackRow, line, deps_.traffic, deps_.colours, deps_.radar, Tag);
      },
      kStackRowHeight);
  // The cast is unchecked and relies on MakeLinesView having given the view a ListLinesModel.
  model_ = static_cast<ListLinesModel*>(lbstack1->model());
  // A view gets a new selection model when its model is replaced, so this connection holds only
  // while the model stays the same.
  connect(lbstack1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TForm6::selectionChanged);
  connect(lbstack1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TForm6::topRowChanged);
}

void TForm6::ShowLines() {
  if (!deps_.lines) return;
  if (deps_.colours) {
    QPalette palette = lbstack1->palette();
    palette.setColor(QPalette::Base, ToQColor(deps_.colours->displaycolors[kColorRadarBackground]));
    palette.setColor(QPalette::Text, ToQColor(deps_.colours->displaycolors[kColorFlightList]));
    // Setting the palette only on a change avoids a needless palette event and repaint at each
    // refresh.
    if (palette != lbstack1->palette()) lbstack1->setPalette(palette);
  }
  const StackListModel& list = *deps_.lines;
  // Filling the view can move its scroll bar and selection, and those signals would overwrite the
  // stored row and selection before they are restored.
  restoring_ = true;
  model_->setLines({list.lines().begin(), list.lines().end()});
  // The scroll bar's range must fit the new lines before its value is set. If the list grows from
  // 5 to 40 lines, a stored top row of 20 would otherwise be cut to the old maximum.
  lbstack1->doItemsLayout();
  lbstack1->verticalScrollBar()->setValue(list.topRow());
  // A negative row means that nothing is selected.
  if (list.selectedRow() >= 0)
    lbstack1->selectionModel()->select(model_->index(list.selectedRow()),
                                       QItemSelectionModel::ClearAndSelect);
  restoring_ = false;
  setWindowTitle(ToQString(list.caption()));
}

void TForm6::topRowChanged(int row) {
  if (!restoring_ && deps_.lines) deps_.lines->setTopRow(row);
}

void TForm6::selectionChanged() {
  if (restoring_ || !deps_.lines) return;
  const QModelIndexList rows = lbstack1->selectionModel()->selectedRows();
  deps_.lines->select(rows.isEmpty() ? -1 : rows.front().row());
}

// Gives the flight index for a row, or -1 when the row is outside the list, there is no traffic
// data, the line names no flight or the flight is no longer active. The range check comes first
// because a click below the last line arrives as row -1. A result of 0 or more also tells the
// callers that deps_.traffic is set.
int TForm6::activeFlightOf(int row) const {
  if (row < 0 || row >= model_->rowCount() || !deps_.traffic) return -1;
  const int i = StackLineFlightIndex(model_->line(row));
  return i >= 0 && deps_.traffic->table.flights[std::size_t(i)].active == 1 ? i : -1;
}

void TForm6::lbstack1Click(int row, Qt::KeyboardModifiers modifiers) {
  const int i = activeFlightOf(row);
  if (i < 0) return;
  FlightInfoActions none;
  // The local default object takes the call when no handler is set, which saves a null check at
  // each use.
  FlightInfoActions& info = deps_.flightInfo ? *deps_.flightInfo : none;
  // The keys held at the click itself decide, not the last key events seen.
  if (modifiers & Qt::ShiftModifier) return info.LookupFlightType(i);
  // Shift is tested first, so it wins when both keys are held.
  if (modifiers & Qt::ControlModifier) return info.ShowFlightInfo(i);
  RadarActions& radar = deps_.radar ? *deps_.radar : NullRadarActions();
  if (!radar.visible(Tag)) return;
  hint_ = ToQString(deps_.traffic->table.flights[std::size_t(i)].route);
  QToolTip::showText(QCursor::pos(), hint_, lbstack1);
  // Starting a running timer begins its interval again, so a second click gives the new hint its
  // full time.
  Timer1->start();
  radar.redraw(Tag);
}

void TForm6::Timer1Timer() {
  // The timer repeats by itself; stopping it makes each hint end once.
  Timer1->stop();
  hint_.clear();
  QToolTip::hideText();
}

// The first click of the pair has already gone through lbstack1Click, so its hint or lookup comes
// before this.
void TForm6::lbstack1DblClick(int row) {
  const int i = activeFlightOf(row);
  RadarActions& radar = deps_.radar ? *deps_.radar : NullRadarActions();
  if (i < 0 || !radar.visible(Tag)) return;
  radar.uncheckCentreOnGps(Tag);
  radar.followFlight(Tag, i);
  radar.saveView(Tag);  // so that "t" can return to it
  radar.redraw(Tag);
}

void TForm6::Button3Click() {
  RadarActions& radar = deps_.radar ? *deps_.radar : NullRadarActions();
  if (!radar.visible(Tag)) return;
  radar.restoreView(Tag);
  radar.redraw(Tag);
}

// Returns true when the key is used up and must not reach the focused control. Shift and Ctrl
// alone pass through, as does every key while no active flight is selected.
bool TForm6::FormKeyDown(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Shift || key == Qt::Key_Control) return false;
  const QModelIndexList rows = lbstack1->selectionModel()->selectedRows();
  const int i = activeFlightOf(rows.isEmpty() ? -1 : rows.front().row());
  if (i < 0) return false;
  // The console's marks; Q and A also store the user route from or to the
  // console's home airport.
  const std::optional<ConsoleMark> mark =
      ConsoleMarkOfKey(key == Qt::Key_Escape ? 27 : key >= 0 && key < 128 ? key : -1);
  // Keys without a mark are used up too, so arrow keys don't move the selection while an active
  // flight is selected. Escape lies far above 127 in Qt and is passed as 27; other keys beyond
  // that range become -1. Q is 81 with or without Shift.
  if (!mark) return true;
  Tflight& f = deps_.traffic->table.flights[std::size_t(i)];
  RouteBook& routes = deps_.traffic->routes;
  ApplyConsoleMark(*mark, f, routes);
  if (mark == ConsoleMark::departure || mark == ConsoleMark::arrival)
    routes.AddUserRoute(f.callsign, routes.homeAirport(), f.departure, f);
  return true;
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      QWidget* focus = QApplication::focusWidget();
      // A key that a child ignores travels on to its parents, and each of them has this filter.
      // Handling it only at the focused widget, or at the window when no child has the focus,
      // makes one press count once.
      if (watched == (focus && isAncestorOf(focus) ? focus : this))
        return FormKeyDown(static_cast<QKeyEvent*>(event));
      break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (watched == lbstack1->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A point below the last line gives row -1, which the handlers turn away through
        // activeFlightOf.
        const int row = lbstack1->indexAt(mouse->position().toPoint()).row();
        if (mouse->button() != Qt::LeftButton) break;
        if (event->type() == QEvent::MouseButtonDblClick) {
          lbstack1DblClick(row);
          // Qt sends press, release, double click, release. The first release counts as a click;
          // this flag makes the last one be skipped, and that release clears it again.
          doubleClicked_ = true;
        } else if (!std::exchange(doubleClicked_, false)) {
          // The release that ends a double click is no click of its own.
          lbstack1Click(row, mouse->modifiers());
        }
      }
      break;
    default:
      break;
  }
  // Mouse events go on to the list, which does its own selecting.
  return QWidget::eventFilter(watched, event);
}

void TForm6::closeEvent(QCloseEvent* event) {
  // While the flags say locked the window refuses to close; without flags it may close.
  if (deps_.flags && !deps_.flags->unlocked) {
    event->ignore();
    return;
  }
  // A Tag other than 1 stands for the second radar window. The list button there is released only
  // when the window really closes.
  ReleaseButton(Tag == 1 ? window_names::kRadar1 : window_names::kRadar2, radar_control::spbstacklist);
  event->accept();
}

}  // namespace torvask
