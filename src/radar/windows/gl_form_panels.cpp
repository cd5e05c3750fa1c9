// The radar window's side panels and bottom tool bar: every control the
// settings rows, the frame and the keyboard map address by control name, of
// the kind they expect. Controls the window keeps out of sight (recording,
// playback, peers, GPS, serial port, data-source switches) exist hidden.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <initializer_list>

#include "radar/input/panel_rules.h"
#include "radar/windows/gl_form.h"
#include "radar/windows/radar_panel_widgets.h"
#include "traffic/settings/control_names.h"
#include "traffic/settings/flight_level_lines.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/controls.h"

namespace torvask {

namespace {

using namespace radar_input;

// Panel2, Panel3 and Panel4 share this width. The window's row has no margins or spacing, so
// opening Panel2 or Panel3 moves the picture right by exactly this many pixels.
constexpr int kSidePanelWidth = 190;
// The unfolded height; a click on the bar's free area folds it to 3 pixels.
constexpr int kToolBarHeight = 30;

std::vector<std::string> NumberLines(int from, int to, int step = 1) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; i += step) lines.push_back(std::to_string(i));
  return lines;
}

// The index counts from 0 into the lines, so the lines go in first. Callers connect their slots
// after this returns, which keeps the starting choice from reaching those slots while the panels
// are built.
ComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& lines,
                int index) {
  auto* combo = NewControl<ComboBox>(parent, name);
  combo->setItems(lines);
  combo->setItemIndex(index);
  return combo;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(text, parent); }

}  // namespace

// RequireControl yields a reference, so the pointer is not null, and the button still belongs to
// its parent widget. The lookup goes by control name, so the button must have been built before
// the call.
SpeedButton* TGLForm::speedButton(const char* name) const {
  return &RequireControl<SpeedButton>(this, name);
}

// The order matters: the tool bar and the panels must exist before buildHiddenControls, which
// hangs its controls on pncp, Panel2 and Panel4. The picture pnradar must exist before this runs,
// since the watchers and the row use it.
void TGLForm::buildPanels() {
  buildToolBar();
  buildTargetPanel();
  buildColourPanel();
  buildConfigPanel();
  buildHiddenControls();
  auto* disclaimer = NewControl<SidePanel>(this, "pndisclaimer");
  auto* memo = NewControl<QPlainTextEdit>(disclaimer, "Memo1");
  memo->setReadOnly(true);
  memo->setPlainText(
      "The display shows aircraft positions as received. It is not meant for navigation or "
      "air traffic control.");
  // A text edit gets its mouse events through its viewport, so a filter on the memo itself would
  // miss clicks on the text.
  memo->viewport()->installEventFilter(disclaimer);
  (new QVBoxLayout(disclaimer))->addWidget(memo);
  disclaimer->hide();
  connect(disclaimer, &SidePanel::freeAreaClicked, disclaimer, &QWidget::hide);
  // It follows the picture panel as the side panels open and close.
  new EventWatcher(pnradar, {QEvent::Move, QEvent::Resize}, [this, disclaimer] {
    // The box is worked out relative to the picture, but the disclaimer is a child of the window,
    // so the picture's position is added. With Panel2 open the picture starts at x 190, and a box
    // at left 10 lands at x 200.
    const radar_input::DisclaimerBox box = radar_input::PlaceDisclaimer(pnradar->width(), pnradar->height());
    disclaimer->setGeometry(pnradar->x() + box.left, pnradar->y() + box.top, box.width, box.height);
  });
  // The picture is a native window, over every widget: where the panel
  // stands, it leaves a hole.
  new EventWatcher(disclaimer, {QEvent::Show, QEvent::Hide, QEvent::Move, QEvent::Resize}, [this, disclaimer] {
    // This is the reverse shift, from window to picture coordinates. An empty rectangle takes the
    // hole away once the panel is hidden.
    pnradar->setCovered(disclaimer->isVisible() ? disclaimer->geometry().translated(-pnradar->pos()) : QRect());
  });

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(Panel2);
  row->addWidget(Panel3);
  // Only the picture has a stretch factor, so it takes the width the fixed side panels leave. A
  // hidden panel takes no room in the layout, which is why opening one narrows the picture.
  row->addWidget(pnradar, 1);
  row->addWidget(Panel4);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(row, 1);
  layout->addWidget(pncp);
  // The wiring comes last, when the buttons and the panels built above all exist.
  wirePanelButtons();
}

// Sets pncp, which buildHiddenControls needs as a parent. The buttons stand from left to right in
// table order, so moving a table entry moves its button.
void TGLForm::buildToolBar() {
  auto* bar = NewControl<SidePanel>(this, radar_control::pncp);
  pncp = bar;
  bar->setFixedHeight(kToolBarHeight);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(1);
  const struct {
    const char* name;
    const char* hint;
    const char* text;
    bool toggle;
  } buttons[] = {{"spbradar1", "Show/hide Radar 1", "1", true},
                 {"spbradar2", "Show/hide Radar 2", "2", true},
                 {"spbnonvislist", "Show/hide aircraft list", "NP", true},
                 {radar_control::spbstacklist, "Show/hide stack list", "SL", true},
                 {"spbLabelEditor", "Label editor", "LE", true},
                 {"spblabel", "Configure flight target properties", "LBL", true},
                 {"spbcolor", "Configure display colors", "CLR", true},
                 {"spbconfig", "Configure map", "CFG", true},
                 {"spbcap", "Hide caption bar", "CAP", true},
                 {"spbtop", "Keep window on top", "TOP", true},
                 {"spbdctconfig", "Configure data interface", "DCT", true},
                 {"spbMin", "Minimize application", "_", false},
                 {"spbquit", "Quit Skarnel", "X", false}};
  for (const auto& b : buttons) {
    SpeedButton* button = ToolBarButton(bar, b.name, b.hint, b.text, b.toggle);
    row->addWidget(button);
    // The names are compared by their characters; comparing the bare pointers would compare
    // addresses. The lamp is added in the same pass so that it stands directly after this button
    // and before "spbMin".
    if (std::string_view(b.name) == "spbdctconfig") {
      auto* led = NewControl<QLabel>(bar, "ALed1");
      led->setToolTip("Data traffic");
      led->setFixedSize(12, 12);
      row->addWidget(led);
    }
  }
  row->addStretch();
  // The lookup has to wait for the loop, which creates the button it finds.
  spbstacklist = speedButton(radar_control::spbstacklist);
  // The bar shrinks to a strip instead of hiding, so part of it stays on screen. A fixed height
  // binds the layout too, and the freed pixels go to the picture row.
  connect(bar, &SidePanel::freeAreaClicked, this, [bar] { bar->setFixedHeight(3); });
}

// The panel is a grid of four columns. Row 0 holds the close button, rows 1 to 6 the target
// buttons, 7 to 11 the switches, 12 to 19 the combos and 20 to 21 the check boxes; the stretch
// lies in row 22.
void TGLForm::buildTargetPanel() {
  auto* panel = NewControl<SidePanel>(this, radar_control::Panel2);
  Panel2 = panel;
  panel->setFixedWidth(kSidePanelWidth);
  auto* grid = new QGridLayout(panel);
  grid->setSpacing(2);
  auto* close = NewControl<QPushButton>(panel, "Button2", QStringLiteral("x"));
  close->setFixedSize(16, 16);
  grid->addWidget(close, 0, 3, Qt::AlignRight);
  // Closing goes through a click on the tool bar button, so it takes the same path as the button
  // itself and the two stay in step. Hiding the panel directly would leave the button as it was.
  connect(close, &QPushButton::clicked, this, [this] { speedButton("spblabel")->click(); });
  // Symbols, trails and vectors of active, second, inactive and ground targets.
  const char* rows[3][4] = {{"oksymbol", "ok2symbol", "xsymbol", "gndsymbol"},
                            {radar_control::oktrails, "ok2trails", radar_control::xtrails,
                             radar_control::gndtrails},
                            {radar_control::okvector, "ok2vector", radar_control::xvector,
                             radar_control::gndvector}};
  const char* rowNames[] = {"Symbols", "Trails", "Vectors"};
  const char* kinds[] = {"OK", "OK2", "X", "GND"};
  for (int r = 0; r < 3; ++r) {
    // Each group takes two grid rows: the caption for r = 2 stands in row 5 and its buttons in row
    // 6. The next free row is then 7, where the counter below starts.
    grid->addWidget(Caption(panel, rowNames[r]), 1 + 2 * r, 0, 1, 4);
    for (int c = 0; c < 4; ++c) {
      SpeedButton* b = ToolBarButton(panel, rows[r][c], "", kinds[c], true);
      b->setPushedDown(true);
      grid->addWidget(b, 2 + 2 * r, c);
    }
  }
  int at = 7;
  const struct {
    const char* name;
    const char* text;
    bool down;
  } switches[] = {{radar_control::usercolorshowonly, "User colors only", false},
                  {radar_control::spbdiamonds, "Diamonds", true},
                  {"spbshowregs", "Registrations", false},
                  {"spbfiltered", "Filtered", false},
                  {radar_control::spbhideall, "Hide all", false}};
  for (const auto& s : switches) {
    SpeedButton* b = ToolBarButton(panel, s.name, "", s.text, true);
    b->setPushedDown(s.down);
    grid->addWidget(b, at++, 0, 1, 4);
  }
  const std::vector<std::string>& levels = FlightLevelLines();
  // The last number is an index, not the value shown. Index 1 picks "60" for Vector, "5" for Trail
  // step and "2" for Trail minutes, whose list starts at 1; index 15 picks "15" for Label
  // altitude, whose list starts at 0.
  const struct {
    const char* label;
    ComboBox* combo;
  } combos[] = {
      {"Upper", Combo(panel, radar_control::cbupper, levels, 0)},
      {"Lower", Combo(panel, radar_control::cblower, levels, 47)},
      {"Vector", Combo(panel, radar_control::cbvector, {"30", "60", "90", "120"}, 1)},
      {"Trails", Combo(panel, "cbtrails", NumberLines(0, 20), 0)},
      {"Trail step", Combo(panel, radar_control::cbtrails1, {"1", "5", "6", "12"}, 1)},
      {"Trail minutes", Combo(panel, "cbtrailsmin", NumberLines(1, 30), 1)},
      {"Font", Combo(panel, "cbfont", {"8", "10"}, 0)},
      {"Label altitude", Combo(panel, "cblblalt", NumberLines(0, 30), 15)}};
  for (const auto& c : combos) {
    grid->addWidget(Caption(panel, c.label), at, 0, 1, 2);
    grid->addWidget(c.combo, at++, 2, 1, 2);
  }
  for (const char* name : {radar_control::cbatctrails, radar_control::cbuserstyle})
    grid->addWidget(NewControl<CheckBox>(panel, name,
                                         name == std::string(radar_control::cbatctrails)
                                             ? "ATC trails"
                                             : "User style"),
                    at++, 0, 1, 4);
  // The empty row after the last control takes the spare height, so the rows above stay packed at
  // the top.
  grid->setRowStretch(at, 1);
  panel->hide();
  connect(panel, &SidePanel::freeAreaClicked, this, [this] { speedButton("spblabel")->click(); });
}

// A layout places the heading above the inner panel, but the inner panel has no layout of its own:
// layOutColourPanel places its children. A control added to it has to be handled there.
void TGLForm::buildColourPanel() {
  auto* panel = NewControl<SidePanel>(this, radar_control::Panel3);
  Panel3 = panel;
  panel->setFixedWidth(kSidePanelWidth);
  auto* inner = NewControl<SidePanel>(panel, "Panel1");
  auto* heading = NewControl<SidePanel>(panel, "Panel5");
  auto* label = NewControl<QLabel>(heading, "Label38");
  auto* close = NewControl<QPushButton>(heading, "Button3", QStringLiteral("x"));
  close->setFixedSize(16, 16);
  auto* headingRow = new QHBoxLayout(heading);
  headingRow->setContentsMargins(2, 0, 2, 0);
  headingRow->addWidget(label, 1);
  headingRow->addWidget(close);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(heading);
  column->addWidget(inner, 1);

  cbwaypoints = NewControl<CheckListBox>(inner, radar_control::cbwaypoints);
  cboutlines = NewControl<CheckListBox>(inner, radar_control::cboutlines);
  cbcolors = NewControl<CheckListBox>(inner, radar_control::cbcolors);
  // The heading takes row 0, so category k stands at row k in both lists, up to row 30. Another
  // line put in before the loop would break that match.
  cbwaypoints->appendItem("WAYPOINTS", true);
  cboutlines->appendItem("OUTLINES", true);
  for (int k = 1; k <= 30; ++k) {
    cbwaypoints->appendItem("Category " + std::to_string(k), true);
    cboutlines->appendItem("Category " + std::to_string(k), true);
  }
  for (const std::string& line : ColourListLines()) cbcolors->appendItem(line, true);
  // The folder list was made before this panel. Changing a widget's parent hides it in Qt, so it
  // has to be shown again.
  cbfolders->setParent(inner);
  cbfolders->show();
  sbapply = ToolBarButton(inner, "sbapply", "", "Apply files", false);
  sbapply->setEnabled(false);
  auto* reload = new QAction("Reload filelist", cbfolders);
  // With this policy Qt builds the context menu from the widget's own actions, so adding the
  // action is enough and no menu is created here.
  cbfolders->setContextMenuPolicy(Qt::ActionsContextMenu);
  cbfolders->addAction(reload);
  connect(reload, &QAction::triggered, this, [this] {
    // The callback is optional; without it the menu entry does nothing.
    if (env_.reloadMapFolders) env_.reloadMapFolders();
  });
  installColourDelegates();
  panel->hide();
  // Watching the inner panel, not the window, also catches size changes that come from the panel's
  // own layout.
  new EventWatcher(inner, {QEvent::Resize}, [this] { layOutColourPanel(); });
  connect(close, &QPushButton::clicked, this, [this] { speedButton("spbcolor")->click(); });
  // The heading and the inner panel cover the outer one and report clicks on their own free area,
  // so all three are connected to get one behaviour.
  for (SidePanel* free : {panel, inner, heading})
    connect(free, &SidePanel::freeAreaClicked, this, [this] { speedButton("spbcolor")->click(); });
}

// This grid has four columns as well. Rows 0 to 4 hold the close button and the centre controls, 5
// to 9 the combos, 10 to 12 the check boxes and 13 to 15 the weather station; the stretch lies in
// row 16.
void TGLForm::buildConfigPanel() {
  auto* panel = NewControl<SidePanel>(this, radar_control::Panel4);
  Panel4 = panel;
  panel->setFixedWidth(kSidePanelWidth);
  auto* grid = new QGridLayout(panel);
  grid->setSpacing(2);
  auto* close = NewControl<QPushButton>(panel, "Button1", QStringLiteral("x"));
  close->setFixedSize(16, 16);
  grid->addWidget(close, 0, 3, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, [this] { speedButton("spbconfig")->click(); });
  grid->addWidget(Caption(panel, "Radar center"), 1, 0, 1, 4);
  const std::vector<std::string> hundred = TwoDigitLines(100);
  ComboBox* lat[4] = {Combo(panel, radar_control::cblat[0], {"N", "S"}, 0),
                      Combo(panel, radar_control::cblat[1], TwoDigitLines(90), 53),
                      Combo(panel, radar_control::cblat[2], hundred, 53),
                      Combo(panel, radar_control::cblat[3], hundred, 0)};
  ComboBox* lon[4] = {Combo(panel, radar_control::cblong[0], {"E", "W"}, 0),
                      Combo(panel, radar_control::cblong[1], TwoDigitLines(180), 10),
                      Combo(panel, radar_control::cblong[2], hundred, 16),
                      Combo(panel, radar_control::cblong[3], hundred, 0)};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(lat[i], 2, i);
    grid->addWidget(lon[i], 3, i);
    // All eight boxes share one slot, so a change to any part of the centre is handled in one
    // place. The connection follows the starting choices, which therefore do not trigger it.
    for (ComboBox* c : {lat[i], lon[i]}) connect(c, &ComboBox::onChange, this, &TGLForm::cblat0Change);
  }
  auto* centre = NewControl<QPushButton>(panel, "bucenter", QStringLiteral("Screen center"));
  auto* paste = NewControl<QPushButton>(panel, "sbpaste", QStringLiteral("Paste"));
  paste->setToolTip("Copy settings from other radar scope");
  grid->addWidget(centre, 4, 0, 1, 2);
  grid->addWidget(paste, 4, 2, 1, 2);
  connect(centre, &QPushButton::clicked, this, &TGLForm::bucenterClick);
  connect(paste, &QPushButton::clicked, this, &TGLForm::sbpasteClick);
  int at = 5;
  // These are indexes again: 5 picks "60" for the rings, and 20 picks "0" for the variation, whose
  // list starts at -20.
  const struct {
    const char* label;
    ComboBox* combo;
  } combos[] = {
      {"Rings (NM)",
       Combo(panel, radar_control::cbrings, {"10", "20", "30", "40", "50", "60", "80", "100"}, 5)},
      {"Variation", Combo(panel, "cbvari", NumberLines(-20, 20), 20)},
      {"QNH", Combo(panel, "cbqnh", {"Standard", "Local"}, 0)},
      {"Inactive (s)", Combo(panel, "cbflightinactive", InactiveSecondsLines(), 5)},
      {"Delete (min)", Combo(panel, "cbflightdelete", DeleteMinutesLines(), 0)}};
  for (const auto& c : combos) {
    grid->addWidget(Caption(panel, c.label), at, 0, 1, 2);
    grid->addWidget(c.combo, at++, 2, 1, 2);
  }
  auto* inner = NewControl<CheckBox>(panel, radar_control::cbinner, "Inner rings");
  inner->setChecked(true);
  grid->addWidget(inner, at++, 0, 1, 4);
  cbautoheight = NewControl<CheckBox>(panel, radar_control::cbautoheight, "Auto height");
  cbautoheight->setChecked(true);
  // cbworld was made earlier under another parent, so it needs the same change of parent and the
  // show() after it. For cbautoheight, a child of this panel already, the steps change nothing.
  for (QWidget* box : {static_cast<QWidget*>(cbworld), static_cast<QWidget*>(cbautoheight)}) {
    box->setParent(panel);
    box->show();
    grid->addWidget(box, at++, 0, 1, 4);
  }
  grid->addWidget(Caption(panel, "Weather station"), at++, 0, 1, 4);
  // The element type is spelled out because a plain braced list of different pointer types cannot
  // be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{edicao, cbmetauto, cbtaf, SpeedButton4}) {
    w->setParent(panel);
    w->show();
  }
  grid->addWidget(edicao, at, 0, 1, 2);
  grid->addWidget(SpeedButton4, at++, 2, 1, 2);
  grid->addWidget(cbmetauto, at, 0, 1, 2);
  grid->addWidget(cbtaf, at++, 2, 1, 2);
  grid->setRowStretch(at, 1);
  // Peer time-outs have no peers to age; they follow the flight combos.
  for (const char* name : {"cbpeerinactive", "cbpeerdelete"}) {
    // The peer combos get the same lines and starting index as their flight counterparts. Change
    // both pairs together, or their entries no longer correspond.
    const bool inactive = name == std::string("cbpeerinactive");
    Combo(panel, name, inactive ? InactiveSecondsLines() : DeleteMinutesLines(), inactive ? 5 : 0)
        ->hide();
  }
  // The controls are looked up by name, so this must come after both pairs have been built.
  for (const char* name : {"cbflightinactive", "cbflightdelete", "cbpeerinactive", "cbpeerdelete"})
    connect(&RequireControl<ComboBox>(panel, name), &ComboBox::onChange, this,
            &TGLForm::cbflightinactiveChange);
  panel->hide();
  connect(panel, &SidePanel::freeAreaClicked, this, [this] { speedButton("spbconfig")->click(); });
}

// An explicit hide() keeps a child out of sight when its parent is shown later; without it these
// controls would appear along with the bar or panel that owns them.
void TGLForm::buildHiddenControls() {
  for (const char* name : {"spbCollect", "sbplayback", "bupeers", "sbwx", "budct",
                           "spbdb", "spbhelp", "sbcenterpos", "sbcpr", "sbbase", "sbpgr",
                           "spbbeast", "spbmiro", "spbyaatraa"})
    ToolBarButton(pncp, name, "", name, true)->hide();
  // The pointer code uses two of these: starting to follow a flight unchecks "cbctrgps", and the
  // auto label action flips cbAutoLabel. Both go through RequireControl, so the controls must
  // exist even though nobody sees them.
  for (const char* name : {"cbctrgps", "cbgps", "cbusertrails", "cbsbsonly", "cbaisonly",
                           radar_control::cbAutoLabel})
    NewControl<CheckBox>(Panel4, name)->hide();
  cbfreeze->setParent(Panel2);
  cbfreeze->hide();
  auto* maxTrails = NewControl<QSlider>(Panel2, "tbmaxtrails", Qt::Horizontal);
  maxTrails->setRange(0, 100);
  maxTrails->setValue(1);
  maxTrails->hide();
  NewControl<QLabel>(Panel2, "Label7")->hide();
  // Connected after setValue(1), so the starting value does not call the slot during building.
  connect(maxTrails, &QSlider::valueChanged, this, &TGLForm::tbmaxtrailsChange);
  for (const char* name : {"cbCOMPORTS", "cbbaudrate"}) NewControl<ComboBox>(pncp, name)->hide();
}

}  // namespace torvask
