/*
 * Shows the flight-list lines in a small tool window and turns its buttons into the inputs of the
 * list pass. FillListInputs reads the buttons, and ShowLines sorts what comes back into model_,
 * whose rows are drawn through the links in deps_. One event filter on the window and its children
 * sends key presses to FormKeyDown and left presses on the list to startMove. When the system does
 * not take over a move, moving_ and moveOffset_ carry the drag from press to release.
 */
#include "tools/windows/nopos_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "tools/core/radar_actions.h"
#include "tools/windows/list_lines.h"
#include "tools/windows/window_links.h"
#include "traffic/core/traffic_core.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/placeholder_windows.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace torvask {

namespace {

// The four sort buttons share this group, so one sort key at a time is down; each other button
// gets a group of its own.
constexpr int kSortGroup = 1;

SpeedButton* MakeButton(QWidget* parent, const char* name, const char* caption, int group) {
  auto* button = new SpeedButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGroupIndex(group);
  // A down button can be released by another click, so the sort group may have none down, which
  // FillListInputs reports as ListSortKey::none.
  button->setAllowAllUp(true);
  return button;
}

}  // namespace

TForm10::TForm10(const QString& objectName, const QString& caption, NoPositionWindowDeps deps)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), deps_(deps) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setMaximumWidth(kMaxWidth);
  // Both build steps must come before the layout, which places their widgets, and before the loop
  // below, which reaches only children that exist by then.
  buildPanel();
  buildList();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addWidget(Panel1);
  layout->addWidget(lbnopos, 1);
  layout->addWidget(panelssr);
  resize(kMaxWidth, 240);
  // Key preview: the window sees every key before its controls.
  installEventFilter(this);
  // The search is recursive, so buttons inside the panels are included. The list's viewport
  // already has this filter from buildList; Qt keeps one entry per filter object, so its events
  // are still seen once.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TForm10::~TForm10() = default;

void TForm10::buildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(list_control::Panel1);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(1);
  // Counts up from the sort group: sbfilter gets 2, buuconly 3, spbnopos 4, spbcap 5, spbtop 6 and
  // bunoposlocalonly 7. A new toggle needs its own ++group, or it would pop up one of the others.
  int group = kSortGroup;
  spbsortid = MakeButton(Panel1, list_control::spbsortid, "ID", kSortGroup);
  spbsortalt = MakeButton(Panel1, list_control::spbsortalt, "Alt", kSortGroup);
  spbsortreg = MakeButton(Panel1, list_control::spbsortreg, "Reg", kSortGroup);
  spbsortsq = MakeButton(Panel1, list_control::spbsortsq, "SSR", kSortGroup);
  spbsortid->setPushedDown(true);
  sbfilter = MakeButton(Panel1, list_control::sbfilter, "Fil", ++group);
  buuconly = MakeButton(Panel1, list_control::buuconly, "UC", ++group);
  spbnopos = MakeButton(Panel1, list_control::spbnopos, "Pos", ++group);
  spbcap = MakeButton(Panel1, list_control::spbcap, "Cap", ++group);
  spbtop = MakeButton(Panel1, list_control::spbtop, "Top", ++group);
  for (SpeedButton* b : {spbsortid, spbsortalt, spbsortreg, spbsortsq, sbfilter, buuconly,
                         spbnopos, spbcap, spbtop})
    row->addWidget(b);
  row->addStretch();
  connect(sbfilter, &SpeedButton::onClick, this, &TForm10::sbfilterClick);
  connect(spbcap, &SpeedButton::onClick, this, &TForm10::spbcapClick);
  connect(spbtop, &SpeedButton::onClick, this, &TForm10::spbtopClick);

  panelssr = new QFrame(this);
  panelssr->setObjectName("panelssr");
  bunoposlocalonly = MakeButton(panelssr, list_control::bunoposlocalonly, "Local", ++group);
  panelssr->hide();
}

void TForm10::buildList() {
  lbnopos = MakeLinesView(
      this, "lbnopos", QAbstractItemView::NoSelection,
      [this](const std::string& line) {
        return AircraftListRow(NoPositionRow, line, deps_.traffic, deps_.colours, deps_.radar, 2);
      },
      kNoPositionRowHeight);
  // The cast is unchecked and relies on MakeLinesView giving the view a ListLinesModel; ShowLines
  // and lines() both go through this pointer.
  model_ = static_cast<ListLinesModel*>(lbnopos->model());
  lbnopos->setFocusPolicy(Qt::NoFocus);
  // Qt delivers the mouse events of an item view to its viewport, so a drag that starts on the
  // list can only be caught there.
  lbnopos->viewport()->installEventFilter(this);
}

// The sort buttons are asked in a fixed order and the first one down wins.
void TForm10::FillListInputs(FlightListInputs& in) const {
  in.sort = spbsortid->pushedDown()    ? ListSortKey::id
            : spbsortalt->pushedDown() ? ListSortKey::altitude
            : spbsortreg->pushedDown() ? ListSortKey::registration
            : spbsortsq->pushedDown()  ? ListSortKey::squawk
                                       : ListSortKey::none;
  in.filterDown = sbfilter->pushedDown();
  // The caption is state, not just a label: sbfilterClick changes it, and the pass gets its text
  // to tell the filters apart.
  in.filterCaption = FromQString(sbfilter->text());
  in.userColouredOnly = buuconly->pushedDown();
  in.allAircraft = spbnopos->pushedDown();
  in.selected = -1;  // no line of this list can be selected
}

void TForm10::ShowLines(std::vector<std::string> lines, const std::string& caption) {
  if (deps_.colours) {
    const QColor background = ToQColor(deps_.colours->displaycolors[kColorNoPosListBackground]);
    // The palette is set only when the colour really differs, which spares the list a style update
    // on each call.
    if (lbnopos->palette().color(QPalette::Base) != background) {
      QPalette palette = lbnopos->palette();
      palette.setColor(QPalette::Base, background);
      lbnopos->setPalette(palette);
    }
  }
  // The visible part of the list stays where it was.
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return ListLineLess(a, b); });
  // Read before the lines are replaced, since new model contents can move the scroll position.
  const int top = lbnopos->verticalScrollBar()->value();
  model_->setLines(std::move(lines));
  // Lays the rows out at once so that the scroll bar has its new range before the old value is put
  // back. If the list got shorter, the bar limits the value to its new maximum.
  lbnopos->doItemsLayout();
  lbnopos->verticalScrollBar()->setValue(top);
  setWindowTitle(ToQString(caption));
}

const std::vector<std::string>& TForm10::lines() const { return model_->lines(); }

void TForm10::sbfilterClick() {
  // The caption stays put while the button is down. It starts as "Fil" with a letter l, which is
  // not "Fi1", so the first release gives "Fi1", the next "Fi2" and the one after "Fi1" again.
  if (sbfilter->pushedDown()) return;
  sbfilter->setText(sbfilter->text() == "Fi1" ? "Fi2" : "Fi1");
}

void TForm10::spbtopClick() { applyWindowFlag(Qt::WindowStaysOnTopHint, spbtop->pushedDown()); }

void TForm10::spbcapClick() { applyWindowFlag(Qt::FramelessWindowHint, spbcap->pushedDown()); }

void TForm10::applyWindowFlag(Qt::WindowType flag, bool on) {
  if (windowFlags().testFlag(flag) == on) return;
  // Changing a flag takes the window down; it comes back where it was,
  // without taking the focus.
  const QRect client = geometry();
  // Must be read before setWindowFlag, which hides the window. A window that was hidden stays
  // hidden, with just its flag and place changed.
  const bool shown = isVisible();
  setWindowFlag(flag, on);
  setGeometry(client);
  if (!shown) return;
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
  // Cleared again so that a later ordinary show may activate the window.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// N hides the window and goes no further. Every other key is passed on to the radar window if
// there is one, Space included, after it has toggled the button panel.
void TForm10::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_N) {
    ReleaseButton(window_names::kMain, radar_control::spbnonvislist);
    hide();
    return;
  }
  if (event->key() == Qt::Key_Space) Panel1->setVisible(!Panel1->isVisible());
  if (RadarWindow* radar = KeyTargetRadar()) radar->FormKeyDown(event);
}

bool TForm10::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // Every key is the window's: a key travelling up from a control is
      // seen once, at the control that had the focus.
      QWidget* focus = QApplication::focusWidget();
      // The target is the focused control when it lies inside this window, else the window itself;
      // the same key seen at another widget is dropped.
      if (watched == (focus && isAncestorOf(focus) ? focus : this))
        FormKeyDown(static_cast<QKeyEvent*>(event));
      // Swallowed in either case, so no control here acts on a key by itself; Space, for one,
      // cannot press a button.
      return true;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched == lbnopos->viewport() && mouse->button() == Qt::LeftButton) {
        startMove(mouse->globalPosition().toPoint());
        return true;
      }
      // Space brings the panel back through FormKeyDown.
      if (watched == Panel1) {
        // The panel's free area hides it.
        Panel1->hide();
        return true;
      }
      break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // After a press the viewport also gets the moves and the release, so they are handed to the
      // window's own handlers. Those use global positions, so it does not matter which widget the
      // event was meant for.
      if (watched == lbnopos->viewport() && moving_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseMove) mouseMoveEvent(mouse);
        else mouseReleaseEvent(mouse);
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// When the system takes over the move, moving_ stays false and the move handlers do nothing.
// Otherwise the offset keeps the grabbed spot under the pointer: a press at (500, 300) on a window
// at (460, 280) stores (40, 20), and a pointer at (510, 310) then puts the window at (470, 290).
void TForm10::startMove(const QPoint& globalPos) {
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  // Without a window manager that moves it, the window follows the pointer itself.
  moving_ = true;
  moveOffset_ = globalPos - pos();
}

void TForm10::mousePressEvent(QMouseEvent* event) {
  // A free spot of the window counts as its title bar.
  if (event->button() == Qt::LeftButton) startMove(event->globalPosition().toPoint());
}

void TForm10::mouseMoveEvent(QMouseEvent* event) {
  if (moving_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - moveOffset_);
}

void TForm10::mouseReleaseEvent(QMouseEvent*) { moving_ = false; }

void TForm10::closeEvent(QCloseEvent* event) {
  // Without flags there is no lock to ask, and closing is allowed.
  if (deps_.flags && !deps_.flags->unlocked) {
    event->ignore();
    return;
  }
  for (const char* window : {window_names::kMain, window_names::kRadar1, window_names::kRadar2})
    ReleaseButton(window, radar_control::spbnonvislist);
  event->accept();
}

}  // namespace torvask
