/*
 * Builds the window's controls, fills their lists, loads the stored settings into them and writes
 * them back when the user saves or closes. FormCreate has to run after the constructor, because
 * the loaded settings select entries by position in lists that only it fills. From then on the
 * controls hold the values: saving collects them into an SbsConfig, and the feed reads their texts
 * directly. Work outside the window goes through the hooks in env_, and most of those calls are
 * guarded so that an exception from them cannot stop a load or a save.
 */
#include "traffic/shell/config_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/text_helpers.h"
#include "traffic/core/auto_qnh.h"
#include "traffic/core/qnh.h"
#include "traffic/core/raw_log.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kWindowWidth = 220;
constexpr const char* kAutoQnhCaption = "Auto QNH";
constexpr const char* kMainSbsFile = "skarnel.sbs.ini";
constexpr const char* kSbsMask = "*.sbs.ini";
constexpr const char* kSbsSuffix = ".sbs.ini";

QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text) {
  auto* edit = NewControl<QLineEdit>(parent, name);
  edit->setText(QString::fromLatin1(text));
  return edit;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* caption) {
  return NewControl<QLabel>(parent, name, QString::fromLatin1(caption));
}

// A combo box that takes typed text as well as a choice from its list.
ComboBox* NewEditableCombo(QWidget* parent, const char* name) {
  auto* box = new ComboBox(parent, true);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

std::string TextOf(const QLineEdit* edit) { return FromQString(edit->text()); }

// The item the box shows, typed or chosen; -1 when its text is no item.
int ShownIndex(const ComboBox* box) { return box->findText(box->currentText(), Qt::MatchExactly); }

// Handles waiting events at once, so a new colour or caption can be painted before a long call.
// Other handlers may run inside it, so callers must leave the window in a consistent state first.
void LetMessagesRun() { QCoreApplication::processEvents(); }

// The hooks of other windows must not stop this window's own work.
template <class Call>
void Guarded(Call&& call) {
  // A variable the call was to assign keeps its earlier value when the call throws, so callers
  // start with a value that means no result, as the empty report in AutoQNH does.
  try {
    call();
  } catch (...) {
  }
}

}  // namespace

TForm11::TForm11(ConfigWindowEnv env, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), env_(std::move(env)) {
  setObjectName(window_names::kConfig);
  setWindowTitle("Configuration");
  // The control pointers hold nothing usable until these builders have run, so layOut and the
  // connections come after them. Values set while building also reach no handler, since nothing is
  // connected yet.
  buildServerRows();
  buildQnhRows();
  buildHiddenControls();
  layOut();

  connect(cbhpa, &ComboBox::onChange, this, &TForm11::cbhpaChange);
  connect(cbin, &ComboBox::onChange, this, &TForm11::cbinChange);
  connect(cbqnh, &CheckBox::onClick, this, &TForm11::cbqnhClick);
  connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
  connect(buscreen1, &QPushButton::clicked, this, &TForm11::buscreen1Click);
  connect(buscreen2, &QPushButton::clicked, this, &TForm11::buscreen2Click);
  connect(rgdatasource1, &RadioGroup::clickedByUser, this, &TForm11::rgdatasource1Click);
  // A choice made by code (the settings load) becomes the accepted one.
  connect(rgdatasource1, &RadioGroup::onClick, this, [this] { sourceindex = rgdatasource1->itemIndex(); });
  for (CheckBox* box : {cbrawlog, cbtcas, cbrts, cbmiro})
    connect(box, &CheckBox::onClick, this, &TForm11::cbrawlogClick);
}

// The object names are the keys by which the settings load and save find these controls, so
// renaming one cuts it off from its stored value. Only the first row starts switched on.
void TForm11::buildServerRows() {
  Label15 = NewLabel(this, "Label15", "Tavrix interface");
  cbsrv = NewControl<CheckBox>(this, config_control::cbsrv, QString("IP"));
  cbsrv1 = NewControl<CheckBox>(this, config_control::cbsrv1, QString("IP"));
  cbsrv2 = NewControl<CheckBox>(this, config_control::cbsrv2, QString("IP"));
  cbsrv->setChecked(true);
  edBase = NewEdit(this, "edBase", "127.0.0.1");
  edbase1 = NewEdit(this, "edbase1", "127.0.0.1");
  edbase2 = NewEdit(this, "edbase2", "127.0.0.1");
  edport = NewEdit(this, "edport", "31008");
  edport1 = NewEdit(this, "edport1", "31008");
  edport2 = NewEdit(this, "edport2", "31008");
  Label8 = NewLabel(this, "Label8", "Table 2");
  Label17 = NewLabel(this, "Label17", "Table 2");
  Label20 = NewLabel(this, "Label20", "Table 2");
  edserverpw = NewEdit(this, "edserverpw", "qbhoj0");
  edserverpw1 = NewEdit(this, "edserverpw1", "qbhoj0");
  edserverpw2 = NewEdit(this, "edserverpw2", "qbhoj0");
}

void TForm11::buildQnhRows() {
  Label14 = NewLabel(this, "Label14", "Alt/FL/QNH adjustment source");
  Label4 = NewLabel(this, "Label4", "QNH");
  Label10 = NewLabel(this, "Label10", "hpa");
  Label11 = NewLabel(this, "Label11", "in");
  Label5 = NewLabel(this, "Label5", "TA");
  Label12 = NewLabel(this, "Label12", "ft");
  Label1 = NewLabel(this, "Label1", "ICAO");
  cbhpa = NewEditableCombo(this, "cbhpa");
  cbhpa->setToolTip("QNH in hpa");
  cbin = NewEditableCombo(this, "cbin");
  cbin->setToolTip("QNH in inches");
  cbta = NewEditableCombo(this, "cbta");
  cbta->setToolTip("Transition altitude/level");
  edicao = NewEdit(this, "edicao", "EDDH");
  // The limit also applies to text set by code: a longer code from a settings file is cut to four
  // characters.
  edicao->setMaxLength(4);
  edicao->setToolTip("ICAO identifier for QNH download");
  cbqnh = NewControl<CheckBox>(this, "cbqnh", QString(kAutoQnhCaption));
  cbqnh->setToolTip("Check for auto qnh");
  Button1 = NewControl<QPushButton>(this, "Button1", QString("Save and close"));
}

// The controls here work as value stores: their signals still fire, but none can appear on screen
// while their common parent stays hidden, even after setVisible(true) on one of them.
void TForm11::buildHiddenControls() {
  QWidget* h = hiddenControls = NewControl<QWidget>(this, "hiddenControls");
  h->hide();
  cblat0 = NewControl<ComboBox>(h, "cblat0");
  cblat1 = NewControl<ComboBox>(h, "cblat1");
  cblat2 = NewControl<ComboBox>(h, "cblat2");
  cblong0 = NewControl<ComboBox>(h, "cblong0");
  cblong1 = NewControl<ComboBox>(h, "cblong1");
  cblong2 = NewControl<ComboBox>(h, "cblong2");
  cbdctgps = NewControl<CheckBox>(h, "cbdctgps", QString("Use GPS pos"));
  cbconfig = NewEditableCombo(h, "cbconfig");
  cbconfig->setToolTip("SBS configuration file name");
  buscreen1 = NewControl<QPushButton>(h, "buscreen1", QString("From screen center #1"));
  buscreen2 = NewControl<QPushButton>(h, "buscreen2", QString("From screen center #2"));
  rgdatasource1 = NewControl<RadioGroup>(h, "rgdatasource1", QString("Data source"));
  rgdatasource1->setItems({"Receiver library", "Network", "Network 30003"});
  Panel1 = NewControl<QWidget>(h, "Panel1");
  edsourceip = NewEdit(Panel1, "edsourceip", "127.0.0.1");
  edsourceport = NewEdit(Panel1, "edsourceport", "30003");
  pn30003 = NewLabel(Panel1, "pn30003", "30003");
  ednetwork = NewEdit(h, "ednetwork", "MIN");
  edmasterip = NewEdit(h, "edmasterip", "0.0.0.0");
  edmasterport = NewEdit(h, "edmasterport", "00000");
  cbpsync = NewControl<CheckBox>(h, "cbpsync");
  cbplaneplotter = NewControl<CheckBox>(h, config_control::cbplaneplotter, QString("Planeplotter"));
  cbpionet1 = NewControl<CheckBox>(h, "cbpionet1");
  cbrawlog = NewControl<CheckBox>(h, "cbrawlog", QString("Raw log"));
  cbtcas = NewControl<CheckBox>(h, "cbtcas", QString("Use TCAS"));
  cbrts = NewControl<CheckBox>(h, "cbrts", QString("Use RTS"));
  cbmiro = NewControl<CheckBox>(h, "cbmiro");
  cb7933 = NewControl<CheckBox>(h, "cb7933", QString("UDP port 17933"));
  cbmaster = NewControl<CheckBox>(h, "cbmaster", QString("Master for"));
  cbslave = NewControl<CheckBox>(h, "cbslave", QString("Slave (port 17979)"));
}

// The row counter advances only with the last widget of a grid row. Each server takes two rows, so
// after the heading in row 0 the servers fill rows 1 to 6 and Label14 lands in row 7. The hidden
// controls are left out.
void TForm11::layOut() {
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(Label15, row++, 0, 1, 3);
  const struct {
    CheckBox* on;
    QLineEdit *host, *port;
    QLabel* pageLabel;
    QLineEdit* page;
  } servers[] = {{cbsrv, edBase, edport, Label8, edserverpw},
                 {cbsrv1, edbase1, edport1, Label17, edserverpw1},
                 {cbsrv2, edbase2, edport2, Label20, edserverpw2}};
  for (const auto& s : servers) {
    grid->addWidget(s.on, row, 0);
    grid->addWidget(s.host, row, 1);
    grid->addWidget(s.port, row++, 2);
    grid->addWidget(s.pageLabel, row, 0);
    grid->addWidget(s.page, row++, 1, 1, 2);
  }
  grid->addWidget(Label14, row++, 0, 1, 3);
  grid->addWidget(Label4, row, 0);
  grid->addWidget(cbhpa, row, 1);
  grid->addWidget(Label10, row++, 2);
  grid->addWidget(cbin, row, 1);
  grid->addWidget(Label11, row++, 2);
  grid->addWidget(Label5, row, 0);
  grid->addWidget(cbta, row, 1);
  grid->addWidget(Label12, row++, 2);
  grid->addWidget(Label1, row, 0);
  grid->addWidget(edicao, row++, 1);
  grid->addWidget(cbqnh, row++, 0, 1, 3);
  grid->addWidget(Button1, row++, 0, 1, 3);
  // The grid is made without a parent; adding it to this layout hands over its ownership. The
  // stretch below takes spare height, so the rows stay together at the top.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
}

// --- creation and the data-interface file ------------------------------------

void TForm11::FormCreate() {
  cbplaneplotter->setChecked(false);
  // Only the width is fixed here; the height stays as it was.
  resize(kWindowWidth, height());
  fillLists();
  chooseSbsFile();
}

// SbsConfig carries positions in these lists, not texts. Reordering a list or inserting an entry
// would make an already stored position select a different value.
void TForm11::fillLists() {
  cbhpa->setItems(HpaItems());
  cbin->setItems(InchItems());
  cbta->setItems(TransitionAltitudeItems());
  cblat0->setItems(LatHemisphereItems());
  cblat1->setItems(LatDegreeItems());
  cblat2->setItems(HundredthItems());
  cblong0->setItems(LongHemisphereItems());
  cblong1->setItems(LongDegreeItems());
  cblong2->setItems(HundredthItems());
}

// The main file names the configuration used last. If the list holds that name and its file exists
// in the folder, that file is loaded; otherwise the main file is, and the box keeps showing
// skarnel.
void TForm11::chooseSbsFile() {
  const std::filesystem::path folder = env_.appdir / "skarnel-config";
  cbconfig->setItems(SbsConfigListNames(folder, kSbsMask));
  const std::string last = ReadLastSbsConfigName(IniFile(mainSbsFile()));
  cbconfig->setText("skarnel");
  cbconfig->appendItem("skarnel");
  // Only a name of the list is taken, in the spelling of its file, so the
  // stored name cannot lead outside the folder.
  int found = -1;
  // The loop runs to the end, so the last match wins. An empty stored name matches nothing and
  // leads to the main file.
  for (int i = 0; i < cbconfig->count() && !last.empty(); ++i)
    if (Cp1252EqualsNoCase(cbconfig->itemText(i), last)) found = i;
  if (found >= 0) {
    // The list entry supplies the file name: a stored "TOWER" that matches the entry "tower" opens
    // tower.sbs.ini.
    const std::string name = cbconfig->itemText(found);
    const std::filesystem::path named = folder / (name + kSbsSuffix);
    std::error_code ec;
    // With the error code argument a missing or unreadable path gives false instead of an
    // exception, and the main file is loaded.
    if (std::filesystem::is_regular_file(named, ec)) {
      LoadSbsConfig(named);
      cbconfig->setText(name);
      return;
    }
  }
  LoadSbsConfig(mainSbsFile());
}

void TForm11::LoadSbsConfig(const std::filesystem::path& path) {
  SbsConfig c;
  // The present flag goes in first, so it survives a read that leaves this field alone.
  c.sbs = sbsFlag_;
  ReadSbsConfig(IniFile(path), c);
  cblat0->setItemIndex(c.lat0);
  cblat1->setItemIndex(c.lat1);
  cblat2->setItemIndex(c.lat2);
  cblong0->setItemIndex(c.long0);
  cblong1->setItemIndex(c.long1);
  cblong2->setItemIndex(c.long2);
  // The QNH lists and the station must be set before the Auto QNH box below. Checking that box can
  // start a download that uses the station and selects new QNH entries; set afterwards, the stored
  // values would overwrite the downloaded ones.
  cbhpa->setItemIndex(c.hpa);
  cbin->setItemIndex(c.inch);
  cbta->setItemIndex(c.trans);
  edicao->setText(ToQString(c.icao));
  // A change of the box runs its click: a stored switch fetches the QNH now.
  cbqnh->setChecked(c.autoQnh);
  cbdctgps->setChecked(c.gps);
  sbsFlag_ = c.sbs;
}

SbsConfig TForm11::configFromControls() const {
  SbsConfig c;
  c.lat0 = cblat0->itemIndex();
  c.lat1 = cblat1->itemIndex();
  c.lat2 = cblat2->itemIndex();
  c.long0 = cblong0->itemIndex();
  c.long1 = cblong1->itemIndex();
  c.long2 = cblong2->itemIndex();
  // These three boxes accept typed text, so the position is looked up from what they show. A typed
  // value that equals an entry gives that entry's position; one that is not in the list gives -1.
  c.hpa = ShownIndex(cbhpa);
  c.inch = ShownIndex(cbin);
  c.trans = ShownIndex(cbta);
  c.icao = TextOf(edicao);
  c.autoQnh = cbqnh->isChecked();
  c.gps = cbdctgps->isChecked();
  c.sbs = sbsFlag_;
  // The main file is also where chooseSbsFile looks for the last name at the next start.
  c.sbsconfig = cbconfig->text();
  return c;
}

bool TForm11::SaveSbsConfig(const std::filesystem::path& path) {
  IniFile file(path);
  WriteSbsConfig(file, configFromControls());
  const bool saved = file.save();
  // Runs whether or not the file was written; the returned flag speaks for the file alone.
  StoreLocationRecord();
  return saved;
}

// Does nothing unless the database hook is set and reports an open session. If storing throws,
// locationRecord_ keeps its earlier value, -1 before the first success.
void TForm11::StoreLocationRecord() {
  const ConfigWindowHooks& h = env_.hooks;
  if (!h.sqlActive || !h.sqlActive() || !h.storeLocationRecord) return;
  const std::string lat = PositionText(cblat0->itemIndex(), cblat1->text(), cblat2->text());
  const std::string lon = PositionText(cblong0->itemIndex(), cblong1->text(), cblong2->text());
  Guarded([&] { locationRecord_ = h.storeLocationRecord(cbconfig->text(), lat, lon); });
}

std::filesystem::path TForm11::mainSbsFile() const { return env_.appdir / kMainSbsFile; }

// Without a dialog service the failure passes silently. The message shows the file name without
// its folder.
void TForm11::reportSaveFailure(const std::filesystem::path& path) {
  if (!env_.dialogs) return;
  MessageBoxRequest box;
  box.text = "Could not save " + path.filename().string() + ".";
  box.caption = "Configuration";
  box.icon = DialogIcon::Error;
  env_.dialogs->messageBox(box);
}

// --- feed values ---------------------------------------------------------------

std::array<FeedServer, kFeedServers> TForm11::FeedServers() const {
  // A row that is switched off is still returned, with its flag false, so the array positions
  // always match the rows from top to bottom. The port stays text and is not checked here.
  const auto row = [](const CheckBox* on, const QLineEdit* host, const QLineEdit* port,
                      const QLineEdit* page) {
    return FeedServer{on->isChecked(), TextOf(host), TextOf(port), TextOf(page)};
  };
  return {row(cbsrv, edBase, edport, edserverpw), row(cbsrv1, edbase1, edport1, edserverpw1),
          row(cbsrv2, edbase2, edport2, edserverpw2)};
}

// Texts are passed, not list positions, so a typed QNH outside the list still reaches the parser,
// although a save would store -1 for it.
void TForm11::FillParseOptions(ParseOptions& options) const {
  options.qnh = cbhpa->text();
  options.transitionAltitude = cbta->text();
}

// --- QNH -------------------------------------------------------------------------

void TForm11::cbhpaChange() { cbin->setItemIndex(InchIndexForHpaText(cbhpa->text())); }

// As in cbhpaChange, the text is converted rather than the position, so typed and chosen values
// take the same path, and only the other box is set.
void TForm11::cbinChange() { cbhpa->setItemIndex(HpaIndexForInchText(cbin->text())); }

// Changes the state and the colour together so they cannot disagree. Each style sheet replaces the
// previous one whole, which is how the yellow background goes away after a fetch.
void TForm11::setAutoQnhState(AutoQnhState state) {
  autoQnhState_ = state;
  switch (state) {
    case AutoQnhState::Idle: cbqnh->setStyleSheet("QCheckBox { color: black; }"); break;
    case AutoQnhState::Fetching: cbqnh->setStyleSheet("QCheckBox { background-color: yellow; }"); break;
    case AutoQnhState::Failed: cbqnh->setStyleSheet("QCheckBox { color: red; }"); break;
    case AutoQnhState::Succeeded: cbqnh->setStyleSheet("QCheckBox { color: green; }"); break;
  }
}

// Runs from start to end within the call: the weather hook returns its report directly, so the
// caller waits for it. The caption is reset first because an earlier success may have replaced it.
void TForm11::AutoQNH() {
  cbqnh->setText(kAutoQnhCaption);
  edicao->setText(ToQString(UpperCaseAscii(TextOf(edicao))));
  setAutoQnhState(AutoQnhState::Fetching);
  LetMessagesRun();
  // Stays empty when the hook is unset or throws, so both cases are treated like a station without
  // a report.
  std::string report;
  if (env_.hooks.getWeatherText)
    Guarded([&] { report = env_.hooks.getWeatherText("METAR", TextOf(edicao)); });
  // Without a usable group the lists keep their values, and so the labels their QNH.
  const AutoQnhResult result = EvaluateAutoQnh(report);
  if (result.ok) {
    cbhpa->setItemIndex(result.hpaIndex);
    cbin->setItemIndex(result.inchIndex);
    cbqnh->setText(ToQString(result.caption));
  }
  setAutoQnhState(result.ok ? AutoQnhState::Succeeded : AutoQnhState::Failed);
  LetMessagesRun();
}

// Also runs when LoadSbsConfig changes the box. Switching off resets the caption and colour but
// leaves the QNH last selected in the lists.
void TForm11::cbqnhClick() {
  if (cbqnh->isChecked()) {
    AutoQNH();
    return;
  }
  cbqnh->setText(kAutoQnhCaption);
  setAutoQnhState(AutoQnhState::Idle);
  LetMessagesRun();
}

// --- buttons, closing, keys, raw log -----------------------------------------------

void TForm11::Button1Click() {
  // Must be set before the save, which copies the flag into the file.
  sbsFlag_ = true;
  const ConfigWindowHooks& h = env_.hooks;
  // A position the receiver binding cannot read must not keep the settings
  // from being saved.
  if (h.dataInterfaceDown && h.dataInterfaceDown() && h.notifySbsPosition)
    Guarded([&] { h.notifySbsPosition(1); });
  applyPosition();
  // On failure the return comes before the window hides and before the configuration buttons are
  // released, so they still match the open window.
  if (!SaveSbsConfig(mainSbsFile())) {
    reportSaveFailure(mainSbsFile());
    return;  // stays open, so the user can try again
  }
  // Hiding sends no close event; closing the window here would run closeEvent and save a second
  // time.
  hide();
  if (h.releaseConfigButtons) h.releaseConfigButtons();
}

// Unlike the button, this closes even when the save fails, after reporting it, and neither sets
// the sbs flag nor applies the receiver position.
void TForm11::closeEvent(QCloseEvent* event) {
  if (!SaveSbsConfig(mainSbsFile())) reportSaveFailure(mainSbsFile());
  if (env_.hooks.releaseConfigButtons) env_.hooks.releaseConfigButtons();
  event->accept();
  LetMessagesRun();
}

void TForm11::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control did not take go to the radar windows.
  if (env_.hooks.forwardKey) {
    env_.hooks.forwardKey(event);
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- hidden receiver position and data-source choice ---------------------------------

void TForm11::applyPosition() {
  const ConfigWindowHooks& h = env_.hooks;
  if (!h.applySbsPosition) return;
  const ReceiverPositionTexts texts{cblat0->text(),  cblat1->text(),  cblat2->text(),
                                    cblong0->text(), cblong1->text(), cblong2->text()};
  // A combo without a number keeps the position applied before.
  Guarded([&] {
    if (std::optional<ReceiverPosition> kept = h.applySbsPosition(texts)) receiverPosition_ = std::move(kept);
  });
}

void TForm11::fromScreenCentre(int tag) {
  const ConfigWindowHooks& h = env_.hooks;
  cbdctgps->setChecked(false);
  // With the hook unset or the radar window not visible there is no view: the combos keep their
  // values, and that position is still applied and announced below.
  const std::optional<RadarView> view = h.radarView ? h.radarView(tag) : std::nullopt;
  if (view) {
    // Whole degrees and hundredths, both cut toward zero.
    const auto set = [](float value, ComboBox* hemisphere, ComboBox* degrees, ComboBox* hundredths) {
      // For -53.75 the magnitude is 53.75, which gives hemisphere entry 1, degree entry 53 and
      // hundredth entry 75. Taking the magnitude first lets the sign affect only the hemisphere.
      const double magnitude = std::fabs(static_cast<double>(value));
      const double whole = std::trunc(magnitude);
      hemisphere->setItemIndex(value < 0 ? 1 : 0);
      degrees->setItemIndex(static_cast<int>(whole));
      // Cutting keeps this between 0 and 99: 9.996 gives 9 and 99, where rounding would give 100
      // hundredths without raising the degrees.
      hundredths->setItemIndex(static_cast<int>(std::trunc((magnitude - whole) * 100)));
    };
    set(view->lat, cblat0, cblat1, cblat2);
    set(view->lon, cblong0, cblong1, cblong2);
  }
  applyPosition();
  if (h.notifySbsPosition) Guarded([&] { h.notifySbsPosition(1); });
}

void TForm11::rgdatasource1Click() {
  const ConfigWindowHooks& h = env_.hooks;
  // While the data-interface button is down, neither the accepted source nor the panels change.
  if (h.dataInterfaceDown && h.dataInterfaceDown()) return;
  const int index = rgdatasource1->itemIndex();
  // With source 1 accepted, picking an entry marked n/a puts the group back to 1 and leaves the
  // panels alone.
  if (rgdatasource1->itemText(index).find("n/a") != std::string::npos) {
    rgdatasource1->setItemIndex(sourceindex);
    return;
  }
  sourceindex = index;
  showSourcePanels(index);
}

// Source 0 needs no address. Source 1 shows the address with an editable port, and source 2 shows
// it with the fixed label 30003 in place of the port.
void TForm11::showSourcePanels(int index) {
  Panel1->setVisible(index != 0);
  pn30003->setVisible(index == 2);
  edsourceport->setVisible(index == 1);
}

// Four check boxes share this handler, but only cbrawlog decides: a click on cbtcas while cbrawlog
// is checked also calls CreateRawLog. Unchecking cbrawlog does nothing here.
void TForm11::cbrawlogClick() {
  if (!cbrawlog->isChecked()) return;
  const Clock& clock = env_.clock ? *env_.clock : DefaultClock();
  CreateRawLog(env_.appdir / "skarnel-logs", UtcNow(clock));
}

}  // namespace torvask
