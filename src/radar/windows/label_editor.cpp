/*
 * Edits the label layout in place: each combo change goes straight into layout_, which is the
 * caller's layout when env gives one, and the preview labels are then composed again from it. The
 * constructor builds the controls; FormCreate must follow to load the layout file and bring
 * combos, tab and window position in line with it. Saving writes layout_, the tab and the position
 * back, from Accept, from OK or from closeEvent, with cancelled_ and savedForClose_ deciding
 * whether the close writes. RegisterLabelEditor makes the window on demand and points the shell's
 * reload and day log calls at it.
 */
#include "radar/windows/label_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/regular_file.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/tool_window_factory.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/window_place.h"

namespace torvask {

using namespace radar_frame;

namespace {

constexpr const char* kCaption = "Skarnel Label Editor";
constexpr const char* kSaveFailed = "Label layout could not be saved.";
// In page order: a tab's index is used directly as the page index into the layout's kinds, so
// moving a name here would show one page's fields under another's title.
const char* const kPageNames[kEditedPages] = {"Airborne", "Filtered", "On ground", "Extended"};
// What the preview passes as the sample's range and bearing.
constexpr const char* kSampleBearing = "121";
constexpr const char* kSampleRange = "65.5";

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  return ReadRegularFileLines(file, kMaxTextFileBytes);
}

// Clears the list first, so a second call replaces the old lines rather than adding to them.
void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(ToQString(line));
}

CheckBox* NewCheck(QWidget* parent, const char* name, const char* caption = "") {
  return NewControl<CheckBox>(parent, name, QString::fromLatin1(caption));
}

}  // namespace

// The values are display text already, not numbers to be formatted. They are constant, so the
// preview changes only with the layout, the page and the mark setting.
Tflight LabelPreviewSample() {
  Tflight f;
  f.hex = "3C4316";
  f.label = "DLH404";
  f.squawk = "7654";
  f.altlabel = "F334";
  f.selalt = "340";
  f.gspeed = "455";
  f.vrate = "+15";
  f.track = "156";
  f.heading = "150";
  f.tas = "435";
  f.ias = "256";
  f.mach = "843";
  f.vmode = 'V';
  f.roll = "15>";
  f.turnrate = "8>";
  f.baro = "1013";
  f.gpsdiff = "-1100";
  f.rawalt = "33425";
  f.lattext = "N52.435";
  f.lontext = "W006.456";
  f.actype = "B744";
  f.registration = "DABVA";
  f.route = "FRAJFK";
  f.stationid = "IDID";
  f.bds40valid = f.bds50valid = f.bds60valid = false;
  return f;
}

// The initialisers rely on the order of the members: env_ is filled before layout_ reads it, and
// ownLayout_ exists before layout_ may bind to it. A reference cannot be bound anew, so the choice
// between shared and own layout holds for the editor's life.
Tlabeleditor::Tlabeleditor(LabelEditorEnv env, QWidget* parent)
    : QWidget(parent, Qt::Window),
      env_(std::move(env)),
      layout_(env_.layout ? *env_.layout : ownLayout_) {
  setObjectName(window_names::kLabelEditor);
  setWindowTitle(kCaption);
  buildFieldGrid();
  buildSwitches();
  buildHiddenPanels();
  // Comes after the three build steps, because it places controls through pointers that they set.
  layOut();
  // Connected only now: adding the first tab already makes it current and signals that, at a time
  // when the field combos and preview labels do not exist yet.
  connect(TabControl1, &QTabBar::currentChanged, this, [this] {
    showPage();
    refreshPreview();
  });
  connect(Button1, &QPushButton::clicked, this, &Tlabeleditor::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tlabeleditor::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &Tlabeleditor::Button3Click);
  connect(bureload, &QPushButton::clicked, this, &Tlabeleditor::bureloadClick);
}

void Tlabeleditor::buildFieldGrid() {
  TabControl1 = NewControl<QTabBar>(this, "TabControl1");
  for (const char* name : kPageNames) TabControl1->addTab(QString::fromLatin1(name));
  // The items stand in the order of FieldKindNames, and the item index is the kind stored in the
  // layout. Sorting or filtering this list would change what a selection means.
  std::vector<std::string> kinds(FieldKindNames().begin(), FieldKindNames().end());
  // k counts line by line. With four fields to a line, k = 6 is ComboBox7, the third field of the
  // second line (6 / 4 = 1, 6 % 4 = 2); layOut, showPage and fieldChanged all use this same split.
  for (int k = 0; k < int(fieldCombos.size()); ++k) {
    const std::string name = "ComboBox" + std::to_string(k + 1);
    ComboBox* combo = NewControl<ComboBox>(this, name.c_str());
    combo->setItems(kinds);
    connect(combo, &ComboBox::onChange, this, [this, k] { fieldChanged(k); });
    fieldCombos[std::size_t(k)] = combo;
  }
  Panel1 = NewControl<QFrame>(this, "Panel1");
  // Without this the panel would not paint its Window colour. The labels are its children and take
  // the white text from its palette.
  Panel1->setAutoFillBackground(true);
  QPalette navy = Panel1->palette();
  navy.setColor(QPalette::Window, QColor(0, 0, 128));
  navy.setColor(QPalette::WindowText, Qt::white);
  Panel1->setPalette(navy);
  Label1 = NewControl<QLabel>(Panel1, "Label1");
  Label2 = NewControl<QLabel>(Panel1, "Label2");
  Label3 = NewControl<QLabel>(Panel1, "Label3");
  Label4 = NewControl<QLabel>(Panel1, "Label4");
  QFont mono("DejaVu Sans Mono");
  // Lets Qt fall back to another fixed-width font where the named one is not installed, so the
  // characters of the four lines still stand in columns.
  mono.setStyleHint(QFont::Monospace);
  for (QLabel* l : {Label1, Label2, Label3, Label4}) l->setFont(mono);
  Button1 = NewControl<QPushButton>(this, "Button1", QString("Accept"));
  Button3 = NewControl<QPushButton>(this, "Button3", QString("OK"));
  Button2 = NewControl<QPushButton>(this, "Button2", QString("Cancel"));
  bureload = NewControl<QPushButton>(this, "bureload", QString("Reload"));
}

namespace names = label_editor_control;

void Tlabeleditor::buildSwitches() {
  cbshowwinds = NewCheck(this, names::cbshowwinds, "Show calculated winds aloft");
  cbshowtemp = NewCheck(this, names::cbshowtemp, "Show calculated OAT");
  cbusekml = NewCheck(this, names::cbusekml, "Use dynamic script");
  gopeers = NewCheck(this, names::gopeers, "Show peers");
}

void Tlabeleditor::buildHiddenPanels() {
  pndemo = NewControl<QWidget>(this, "pndemo");
  auto* demo = new QVBoxLayout(pndemo);
  for (int v = 0; v < kLabelVariants; ++v) {
    const std::string name = std::string("cb") + VariantKey(v);
    ComboBox* combo = NewControl<ComboBox>(pndemo, name.c_str());
    combo->setItems(VariantCaptions(v));
    combo->setItemIndex(0);
    // Connected after the first index is set, so that this setting cannot reach variantChanged and
    // write into the layout.
    connect(combo, &ComboBox::onChange, this, [this, v] { variantChanged(v); });
    demo->addWidget(combo);
    variantCombos[std::size_t(v)] = combo;
  }
  pndemo->hide();

  pnkml = NewControl<QWidget>(this, "pnkml");
  auto* kml = new QVBoxLayout(pnkml);
  cbiconscale = NewControl<ComboBox>(pnkml, names::cbiconscale);
  // Scales of the KML icons; the settings keep the index (default 1.0).
  cbiconscale->setItems({"0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"});
  cbiconscale->setItemIndex(4);
  kml->addWidget(cbiconscale);
  // Pairs the address of each member pointer with its control name, so that the loop can create
  // the box and store it in the member in one go.
  const std::pair<CheckBox**, const char*> boxes[] = {
      {&goflightid, names::goflightid}, {&goalt, names::goalt},           {&gousealt, names::gousealt},
      {&gotrack, names::gotrack},       {&gogs, names::gogs},             {&govrate, names::govrate},
      {&goicaotype, names::goicaotype}, {&goreg, names::goreg},           {&gotrails, names::gotrails},
      {&goroute, names::goroute}};
  for (const auto& [box, name] : boxes) {
    *box = NewCheck(pnkml, name);
    kml->addWidget(*box);
  }
  pnkml->hide();

  lbaisname = NewControl<QListWidget>(this, "lbaisname");
  lblog = NewControl<QListWidget>(this, "lblog");
  lbaislog = NewControl<QListWidget>(this, "lbaislog");
  // These lists, like pndemo and pnkml, are left out of layOut: they hold data and take no room in
  // the window.
  for (QListWidget* list : {lbaisname, lblog, lbaislog}) list->hide();
}

void Tlabeleditor::layOut() {
  // Made without a parent; addLayout on the main layout below takes ownership of it, as it does of
  // the button row.
  auto* grid = new QGridLayout;
  for (int k = 0; k < int(fieldCombos.size()); ++k)
    grid->addWidget(fieldCombos[std::size_t(k)], k / kLabelFields, k % kLabelFields);
  auto* preview = new QVBoxLayout(Panel1);
  for (QLabel* l : {Label1, Label2, Label3, Label4}) preview->addWidget(l);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button3, Button2, bureload}) buttons->addWidget(b);
  auto* main = new QVBoxLayout(this);
  main->addWidget(TabControl1);
  main->addLayout(grid);
  main->addWidget(Panel1);
  for (CheckBox* box : {cbshowwinds, cbshowtemp, cbusekml, gopeers}) main->addWidget(box);
  main->addLayout(buttons);
}

void Tlabeleditor::FormCreate() {
  const LabelLayoutFile file = ReadLabelLayoutFile(env_.programFolder / kLabelLayoutFileName);
  // Assigns through the reference, so when the layout is shared the frames get the loaded values
  // too, not just this editor.
  layout_ = file.layout;
  MoveFrameCorner(this, {file.left, file.top});
  for (int v = 0; v < kLabelVariants; ++v)
    variantCombos[std::size_t(v)]->setItemIndex(layout_.variants[std::size_t(v)]);
  {
    // Keeps the tab change from running the page handler. The two calls after this block do that
    // work once, also when the stored tab is the current one already and no signal would come.
    const QSignalBlocker block(TabControl1);
    TabControl1->setCurrentIndex(file.activeTab);
  }
  showPage();
  refreshPreview();
  loadAisNames();
}

// A tab index outside the edited pages, such as the -1 of an empty tab bar, counts as the airborne
// page, so the result can always index the layout's kinds.
int Tlabeleditor::activePage() const {
  const int page = TabControl1->currentIndex();
  return page >= 0 && page < kEditedPages ? page : kPageAirborne;
}

void Tlabeleditor::showPage() {
  const int page = activePage();
  for (int k = 0; k < int(fieldCombos.size()); ++k)
    fieldCombos[std::size_t(k)]->setItemIndex(
        layout_.kind(page, k / kLabelFields, k % kLabelFields));
}

// Stores the kind under the page shown at the moment of the change. On page 1, combo 6 writes
// kinds[1][1][2].
void Tlabeleditor::fieldChanged(int combo) {
  const int kind = SoundFieldKind(fieldCombos[std::size_t(combo)]->itemIndex());
  layout_.kinds[std::size_t(activePage())][std::size_t(combo / kLabelFields)]
               [std::size_t(combo % kLabelFields)] = kind;
  refreshPreview();
}

// The variants are kept once for the whole layout, unlike the field kinds, so a change here holds
// for every page.
void Tlabeleditor::variantChanged(int variant) {
  layout_.variants[std::size_t(variant)] =
      SoundVariant(variant, variantCombos[std::size_t(variant)]->itemIndex());
  refreshPreview();
}

// Reads the text back from the labels instead of composing it again, so the stale marks are
// already gone from it.
std::array<std::string, 4> Tlabeleditor::previewLines() const {
  std::array<std::string, 4> lines;
  const QLabel* labels[] = {Label1, Label2, Label3, Label4};
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k] = FromQString(labels[k]->text());
  return lines;
}

void Tlabeleditor::refreshPreview() {
  const Tflight sample = LabelPreviewSample();
  const LabelSettings settings{layout_, env_.markLabel ? env_.markLabel() : true};
  ComposedLabel label;
  ComposeLabel(settings, activePage(), sample, {kSampleBearing, kSampleRange}, true, {}, label);
  QLabel* labels[] = {Label1, Label2, Label3, Label4};
  // Runs over the composed lines while writing to four labels, so ComposedLabel must not hold more
  // than four lines.
  for (std::size_t k = 0; k < label.lines.size(); ++k) {
    std::string line = label.lines[k];
    // The preview shows no stale marks.
    std::erase(line, '$');
    labels[k]->setText(ToQString(line));
  }
}

void Tlabeleditor::save() {
  LabelLayoutFile file;
  file.layout = layout_;
  file.activeTab = activePage();
  // The corner of the window frame, the same point that FormCreate hands to MoveFrameCorner.
  file.top = FrameCorner(this).y();
  file.left = FrameCorner(this).x();
  // A failed write is only reported, and only where dialogs are available. The caller gets no
  // result, so OK and a plain close go on to close the window.
  if (WriteLabelLayoutFile(env_.programFolder / kLabelLayoutFileName, file) || !env_.dialogs)
    return;
  MessageBoxRequest box;
  box.text = kSaveFailed;
  box.caption = kCaption;
  box.icon = DialogIcon::Error;
  env_.dialogs->messageBox(box);
}

void Tlabeleditor::Button1Click() { save(); }

void Tlabeleditor::Button2Click() {
  // Set before close, which runs closeEvent before it returns. Nothing sets it back, so later
  // closes skip the write as well. The edits themselves stay in layout_; only the file is left as
  // it was.
  cancelled_ = true;
  close();
}

// Writes even after a cancel earlier in the run; the close then writes no second time.
void Tlabeleditor::Button3Click() {
  save();
  // Holds just for the close below. Cleared afterwards, so that a later close of the same window,
  // shown again, saves as usual.
  savedForClose_ = true;
  close();
  savedForClose_ = false;
}

void Tlabeleditor::bureloadClick() {
  const std::filesystem::path scripts = env_.programFolder / "skarnel-scripts";
  const std::filesystem::path aircraft = scripts / "aircraft.kml.gss";
  const std::filesystem::path cockpit = scripts / "cockpit.kml.gss";
  std::error_code ec;
  // The overloads with an error code do not throw; a path that cannot be examined counts as absent
  // and leads to the branch that switches the script off.
  if (std::filesystem::exists(aircraft, ec) && std::filesystem::exists(cockpit, ec)) {
    if (env_.loadKmlTemplates) env_.loadKmlTemplates(aircraft, cockpit);
    templatesLoaded_ = true;
    return;
  }
  cbusekml->setChecked(false);
  templatesLoaded_ = false;
}

void Tlabeleditor::setDayLogs(const std::vector<std::string>& log,
                              const std::vector<std::string>& aisLog) {
  Fill(lblog, log);
  Fill(lbaislog, aisLog);
}

void Tlabeleditor::loadAisNames() {
  const std::filesystem::path file = env_.programFolder / "skarnel-routes" / "ais.txt";
  std::error_code ec;
  // With no file there the list stays as it is, and no error is shown.
  if (std::filesystem::exists(file, ec)) Fill(lbaisname, ReadLines(file));
}

void Tlabeleditor::closeEvent(QCloseEvent* event) {
  // The write comes before the closed callback, so whoever is told of the close finds the file
  // already written or the failure already reported.
  if (!cancelled_ && !savedForClose_) save();
  if (env_.closed) env_.closed();
  event->accept();
}

void Tlabeleditor::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control did not take go to the radar windows.
  if (env_.forwardKey) {
    // The callback takes the place of the base handler; the key is not handled twice.
    env_.forwardKey(event);
    return;
  }
  QWidget::keyPressEvent(event);
}

void RegisterLabelEditor(ToolWindowFactory& factory, ShellToolHooks& shellCalls,
                         LabelEditorEnv env) {
  // Holds shellCalls by reference, so it must outlive the factory's use of this function. env is
  // copied into each editor, but its layout pointer still leads to the one shared layout.
  factory.add("Tlabeleditor", [&shellCalls, env](const QString&, const QString&) {
    auto editor = std::make_unique<Tlabeleditor>(env);
    editor->FormCreate();
    // Becomes null when the editor is destroyed, so the two calls below then do nothing. Making
    // another editor replaces both calls, and they then reach the newest one.
    QPointer<Tlabeleditor> made = editor.get();
    shellCalls.labelEditorReloadCall = [made] {
      if (made) made->bureloadClick();
    };
    shellCalls.setLabelEditorDayLogsCall = [made](const std::vector<std::string>& log,
                                                  const std::vector<std::string>& aisLog) {
      if (made) made->setDayLogs(log, aisLog);
    };
    return std::unique_ptr<QWidget>(std::move(editor));
  });
}

}  // namespace torvask
