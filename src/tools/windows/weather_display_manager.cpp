/*
 * Builds the tabbed weather window and ties its colour panels to `blitzcolors` in the shared
 * colour tables. The constructor builds the tabs first, as that fills the member pointers its
 * connections use. Every show copies the tables into the panels; a double click goes the other
 * way, from the colour dialog into the panel and its table entry. The check boxes and combo boxes
 * are only created here, with no handler connected. Keys and the close event leave through the
 * callbacks in `env_`, which the factory's maker fills with calls to the main window.
 */
#include "tools/windows/weather_display_manager.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "tools/windows/tool_windows.h"
#include "tools/windows/window_links.h"
#include "traffic/core/colour_tables.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/tool_window_factory.h"
#include "ui/controls.h"
#include "ui/qt_dialogs.h"
#include "ui/speed_button.h"

namespace torvask {

namespace {

constexpr int kLastTab = 5;  // the two tabs after "Rerivezor" are never shown
// Both panel rows share one table: precipitation panel i edits entry 6 + i, so the fourth one (i =
// 3) edits entry 9.
constexpr int kPrecipitationFirstEntry = 6;
constexpr int kPanelSize = 24;

// Black or white, whichever stands out on the background.
QColor ReadableOn(const QColor& background) {
  // Green weighs most and blue least, as the eye sees them: pure green gives about 150 and gets
  // black text, pure red about 76 and gets white.
  const double luminance = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
  return luminance < 128 ? Qt::white : Qt::black;
}

QLabel* Legend(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // A fixed-pitch font, as the legends are spaced out with blanks. No text colour is set here, so
  // the label takes the one FormShow puts in its background panel's palette.
  label->setFont(QFont("DejaVu Sans Mono", 8));
  return label;
}

// A row of six colour panels named `first`.. in a background panel, with
// the legend lines below.
QWidget* ColourRow(QWidget* parent, const char* background, int firstNumber,
                   std::array<ColorPanel*, 6>& panels, const char* legend, const char* caption) {
  auto* bg = NewControl<QWidget>(parent, background);
  // Without this a plain child widget does not paint its palette's Window colour, and the
  // background set by FormShow would not show.
  bg->setAutoFillBackground(true);
  auto* row = new QHBoxLayout;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const std::string name = "Panel" + std::to_string(firstNumber + static_cast<int>(i));
    panels[i] = NewControl<ColorPanel>(bg, name.c_str());
    panels[i]->setFixedSize(kPanelSize * 2, kPanelSize);
    row->addWidget(panels[i]);
  }
  auto* layout = new QVBoxLayout(bg);
  // The colours take index 0 of this layout and the legends follow; precipitationColours relies on
  // that order.
  layout->addLayout(row);
  layout->addWidget(Legend(legend, bg));
  layout->addWidget(Legend(caption, bg));
  return bg;
}

}  // namespace

Twxform::Twxform(WxFormEnv env, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), env_(std::move(env)) {
  setObjectName(window_names::kWxForm);
  setWindowTitle("Skarnel Weather Display Manager");
  buildTabs();
  Button1 = NewControl<QPushButton>(this, "Button1", "Close");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabbedNotebook1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QWidget::close);
  for (ColorPanel* panel : lightningPanels)
    connect(panel, &ColorPanel::doubleClicked, this, [this, panel] { PanelDblClick(panel); });
  for (ColorPanel* panel : precipitationPanels)
    connect(panel, &ColorPanel::doubleClicked, this, [this, panel] { PanelDblClick(panel); });
  // Connected once the tabs are in place, so filling the notebook does not run the handler;
  // `shownTab_` starts at 0, the tab shown by then.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &Twxform::TabbedNotebook1Change);
}

void Twxform::buildTabs() {
  TabbedNotebook1 = NewControl<QTabWidget>(this, "TabbedNotebook1");
  // Wide enough for every tab: no scroll arrows hide some of them.
  TabbedNotebook1->setUsesScrollButtons(false);
  // std::tie passes references to the members, so sourcePage can point them at the boxes it makes.
  QWidget* first = sourcePage(std::tie(cbwx, cbwxdisp1, cbwxdisp2),
                              {"cbwx", "cbwxdisp1", "cbwxdisp2"});
  // Goes in after the page's closing stretch, so the colours sit at the bottom of the page.
  first->layout()->addWidget(precipitationColours());
  TabbedNotebook1->addTab(first, "WX radar 1");
  edwxuk = NewControl<QLineEdit>(this, "edwxuk");
  TabbedNotebook1->addTab(sourcePage(std::tie(cbwxuk, cbukdisp1, cbukdisp2),
                                     {"cbwxuk", "cbukdisp1", "cbukdisp2"}, edwxuk),
                          "WX radar 2");
  TabbedNotebook1->addTab(
      sourcePage(std::tie(cbbe, cbbedisp1, cbbedisp2), {"cbbe", "cbbedisp1", "cbbedisp2"}),
      "WX radar 3");
  QWidget* fourth = sourcePage(std::tie(cbnr1, cbdispnr11, cbdispnr12),
                               {"cbnr1", "cbdispnr11", "cbdispnr12"});
  // One line for each chart box the settings keep.
  cbregion = NewControl<ComboBox>(fourth, "cbregion");
  cbregion->setItems({"UK", "NL", "PL", "CEUR", "NR1"});
  fourth->layout()->addWidget(cbregion);
  TabbedNotebook1->addTab(fourth, "WX radar 4");
  TabbedNotebook1->addTab(lightningPage(), "Lightning");
  TabbedNotebook1->addTab(
      sourcePage(std::tie(cbnr11, cb11disp1, cb11disp2), {"cbnr11", "cb11disp1", "cb11disp2"}),
      "Rerivezor");
  // The two untitled pages are built all the same, so their box members point at real controls,
  // although TabbedNotebook1Change refuses to stay on them.
  TabbedNotebook1->addTab(
      sourcePage(std::tie(cbgccc, cbdispgc1, cbdispgc2), {"cbgccc", "cbdispgc1", "cbdispgc2"}),
      QString());
  TabbedNotebook1->addTab(sourcePage(std::tie(cbesp, cbdispesp1, cbdispesp2),
                                     {"cbesp", "cbdispesp1", "cbdispesp2"}),
                          QString());
}

QWidget* Twxform::sourcePage(std::tuple<CheckBox*&, CheckBox*&, CheckBox*&> boxes,
                             const std::array<const char*, 3>& names, QLineEdit* address) {
  auto* page = new QWidget(this);
  if (!address) address = new QLineEdit(page);
  // Moves a field that was passed in, such as `edwxuk`, from the window to this page.
  address->setParent(page);
  address->setReadOnly(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(address);
  auto* row = new QHBoxLayout;
  const char* captions[] = {"Download", "Display #1", "Display #2"};
  CheckBox* made[3];
  for (int i = 0; i < 3; ++i) {
    made[i] = NewControl<CheckBox>(page, names[static_cast<std::size_t>(i)], captions[i]);
    row->addWidget(made[i]);
  }
  std::get<0>(boxes) = made[0];
  std::get<1>(boxes) = made[1];
  std::get<2>(boxes) = made[2];
  row->addStretch();
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* Twxform::precipitationColours() {
  Panelbg = ColourRow(this, "Panelbg", 8, precipitationPanels,
                      "severe                          light", "precipitation intensity");
  auto* boxes = new QHBoxLayout;
  for (std::size_t i = 0; i < precipitationBoxes.size(); ++i) {
    const std::string name = "CheckBox" + std::to_string(i + 1);
    precipitationBoxes[i] = NewControl<CheckBox>(Panelbg, name.c_str());
    boxes->addWidget(precipitationBoxes[i]);
  }
  // The cast holds because ColourRow gives its panel a QVBoxLayout. Index 1 puts the boxes between
  // the colours and the legends.
  static_cast<QVBoxLayout*>(Panelbg->layout())->insertLayout(1, boxes);
  return Panelbg;
}

QWidget* Twxform::lightningPage() {
  auto* page = new QWidget(this);
  edit1a = NewControl<QLineEdit>(page, "edit1a");
  edit1a->setReadOnly(true);
  cbblitz = NewControl<CheckBox>(page, "cbblitz", "Show new data every");
  clbblitz = NewControl<ComboBox>(page, "clbblitz");
  clbblitz->setItems({"1 min", "2 min", "5 min", "10 min"});
  Panel7 = ColourRow(page, "Panel7", 1, lightningPanels, "0-10  10-20 20-30 30-40 40-50  50-60",
                     "min since lightning");
  auto* every = new QHBoxLayout;
  every->addWidget(cbblitz);
  every->addWidget(clbblitz);
  every->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(edit1a);
  layout->addLayout(every);
  layout->addWidget(Panel7);
  layout->addStretch();
  return page;
}

void Twxform::FormShow() {
  if (!env_.colours) return;
  const ColourTables& tables = *env_.colours;
  // One index serves both rows, as each has six panels: i = 0 reads entries 0 and 6, i = 5 reads
  // entries 5 and 11.
  for (std::size_t i = 0; i < lightningPanels.size(); ++i) {
    lightningPanels[i]->setColor(static_cast<ColorValue>(tables.blitzcolors[i]));
    precipitationPanels[i]->setColor(
        static_cast<ColorValue>(tables.blitzcolors[i + kPrecipitationFirstEntry]));
  }
  const QColor background =
      ToQColor(static_cast<ColorValue>(ColorOfRGB(tables.displaycolors[kColorRadarBackground])));
  for (QWidget* panel : {Panelbg, Panel7}) {
    // Changes a copy of the panel's own palette, so the other roles stay as they are; the legend
    // labels inherit the result.
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, background);
    // The legends below the colours, drawn on the radar's own background.
    p.setColor(QPalette::WindowText, ReadableOn(background));
    panel->setPalette(p);
  }
}

// Reverses the mapping of FormShow: the third lightning panel gives 2, the third precipitation
// panel 8. A panel of neither row gives -1, on which PanelDblClick does nothing.
int Twxform::entryOf(const ColorPanel* panel) const {
  for (std::size_t i = 0; i < lightningPanels.size(); ++i) {
    if (lightningPanels[i] == panel) return static_cast<int>(i);
    if (precipitationPanels[i] == panel) return static_cast<int>(i) + kPrecipitationFirstEntry;
  }
  return -1;
}

void Twxform::PanelDblClick(ColorPanel* panel) {
  const int entry = entryOf(panel);
  if (entry < 0 || !env_.colours || !env_.dialogs) return;
  // A reference into the shared table, so the assignment at the end changes the entry itself.
  std::int32_t& colour = env_.colours->blitzcolors[static_cast<std::size_t>(entry)];
  const std::optional<ColorValue> chosen = env_.dialogs->chooseColor(static_cast<ColorValue>(colour));
  if (!chosen) return;
  panel->setColor(*chosen);
  // Read back from the panel, so that the table holds just what the panel shows.
  colour = static_cast<std::int32_t>(panel->color());
}

void Twxform::TabbedNotebook1Change(int index) {
  if (index > kLastTab) {
    // Refused: the notebook goes back to the tab it showed.
    TabbedNotebook1->setCurrentIndex(shownTab_);
    return;
  }
  shownTab_ = index;
}

void Twxform::showEvent(QShowEvent* event) {
  // Read at every show, so colours changed elsewhere while the window was hidden appear when it
  // opens again.
  FormShow();
  QWidget::showEvent(event);
}

void Twxform::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (env_.closed) env_.closed();
}

void Twxform::keyPressEvent(QKeyEvent* event) {
  // Qt passes a key up to here when the focused control did not accept it. The base handler is not
  // called, so without a callback the key does nothing.
  if (env_.forwardKey) env_.forwardKey(event);
}

void RegisterWeatherDisplayManager(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  // `deps` is captured by copy, because the factory runs the maker after this function has
  // returned.
  factory.add("Twxform", [deps](const QString&, const QString& caption) {
    WxFormEnv env;
    env.colours = deps.colours;
    env.dialogs = deps.dialogs;
    // The getter is copied rather than its result, and asked again at each key or close, since the
    // main window may not exist yet when this window is made.
    const auto mainWindow = deps.mainWindow;
    env.forwardKey = [mainWindow](QKeyEvent* event) {
      if (TForm1* form1 = mainWindow ? mainWindow() : nullptr) form1->FormKeyDown(event);
    };
    env.closed = [mainWindow] {
      TForm1* form1 = mainWindow ? mainWindow() : nullptr;
      if (!form1) return;
      form1->sbwx->setPushedDown(false);
      // Either radar window may be null here; SetButtonOfBuiltWindow passes over it.
      for (RadarWindow* radar : {form1->windows().radar1, form1->windows().radar2})
        SetButtonOfBuiltWindow(radar, "sbwx", false);
    };
    auto window = std::make_unique<Twxform>(std::move(env));
    window->setWindowTitle(caption);
    return window;
  });
}

}  // namespace torvask
