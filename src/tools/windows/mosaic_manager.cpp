/*
 * Builds the mosaic manager window and runs its list, its tint and its opening and closing; the
 * slots of the Download and Calibration tabs are defined elsewhere in the same class. The
 * constructor builds the tabs in a fixed order, loads the stored list from the mosaic folder, and
 * then lets saves through by setting listLoaded_. From then on the check list is the working copy:
 * moving a row, ticking a box, switching to another tab and closing the window write it back
 * through SaveMosaicList. Closing ends a running download before that save, and tells the owner
 * last.
 */
#include "tools/windows/mosaic_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kPollMs = 100;

// Puts a client of the window's own into env when the caller gave none, so env.http is set
// afterwards in both cases. The constructor calls this while initialising download_, which works
// because env_ and ownHttp_ are declared before it. The same order makes download_ go away before
// the client it refers to.
HttpClient& HttpOf(MosaicManagerEnv& env, std::unique_ptr<HttpClient>& own) {
  if (!env.http) {
    own = std::make_unique<CurlHttpClient>();
    env.http = own.get();
  }
  return *env.http;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = NewControl<QPushButton>(parent, name, QString::fromLatin1(text));
  return b;
}

QSlider* TintSlider(QWidget* parent, const char* name) {
  auto* s = NewControl<QSlider>(parent, name, Qt::Horizontal);
  s->setRange(0, 255);
  s->setPageStep(16);
  // Arrow keys and page keys both move by 16, so from 255 the first step down gives 239.
  s->setSingleStep(16);
  s->setValue(255);
  return s;
}

}  // namespace

Tfosat::Tfosat(const QString& objectName, const QString& caption, MosaicManagerEnv env)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      env_(std::move(env)),
      download_(HttpOf(env_, ownHttp_)),
      downloadPoll_(new QTimer(this)) {
  setObjectName(objectName);
  setWindowTitle(caption);
  // The Mosaic tab has to be built first: showEvent and tn1Change both take index 0 to be that
  // tab.
  tn1 = NewControl<QTabWidget>(this, "tn1");
  buildMosaicTab();
  buildDownloadTab();
  buildCalibrationTab();
  buildSettingsTab();
  Button2 = Button(this, "Button2", "Close");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tn1);
  layout->addWidget(Button2, 0, Qt::AlignRight);
  connect(Button2, &QPushButton::clicked, this, &QWidget::close);
  // Connected after the tabs are added, so building them does not run tn1Change.
  connect(tn1, &QTabWidget::currentChanged, this, &Tfosat::tn1Change);
  downloadPoll_->setInterval(kPollMs);
  connect(downloadPoll_, &QTimer::timeout, this, &Tfosat::pollDownload);
  // The list is taken from the folder at once, so a save before the first
  // showing never empties a stored mosaic.ini.
  const std::vector<MosaicEntry> entries = LoadMosaicList(mosaicFolder());
  for (const MosaicEntry& e : entries) clbmosaic->appendItem(e.name, e.active);
  // Until this is set SaveMosaicList returns at once, so a half-filled list cannot reach the disk
  // while the rows are appended.
  listLoaded_ = true;
}

// The child widgets still exist here, as QWidget's destructor deletes them later; abortDownload
// needs that because it re-enables the Download button.
Tfosat::~Tfosat() { abortDownload(); }

void Tfosat::buildMosaicTab() {
  auto* page = new QWidget;
  clbmosaic = NewControl<CheckListBox>(page, "clbmosaic");
  clbmosaic->setToolTip("Available images");
  buup = Button(page, "buup", "Up");
  budown = Button(page, "budown", "Down");
  burefresh = Button(page, "burefresh", "Delete");
  buapply = Button(page, "buapply", "Apply");
  cbradar1 = NewControl<QCheckBox>(page, "cbradar1", QStringLiteral("Radar#1"));
  cbradar2 = NewControl<QCheckBox>(page, "cbradar2", QStringLiteral("Radar#2"));
  for (QCheckBox* b : {cbradar1, cbradar2}) b->setToolTip("Show images here");
  stinfo = NewControl<QLabel>(page, "stinfo");
  stinfo->setToolTip("Mosaic status");
  auto* clb1 = NewControl<CheckListBox>(page, "clb1");
  clb1->hide();
  auto* buttons = new QVBoxLayout;
  // The casts give the braced list one element type; push buttons and check boxes together would
  // not deduce.
  for (QWidget* w : {static_cast<QWidget*>(buup), static_cast<QWidget*>(budown),
                     static_cast<QWidget*>(burefresh), static_cast<QWidget*>(buapply),
                     static_cast<QWidget*>(cbradar1), static_cast<QWidget*>(cbradar2)})
    buttons->addWidget(w);
  buttons->addStretch();
  auto* grid = new QGridLayout(page);
  grid->addWidget(clbmosaic, 0, 0);
  grid->addLayout(buttons, 0, 1);
  grid->addWidget(stinfo, 1, 0, 1, 2);
  tn1->addTab(page, "Mosaic");
  connect(buup, &QPushButton::clicked, this, &Tfosat::buupClick);
  connect(budown, &QPushButton::clicked, this, &Tfosat::budownClick);
  connect(burefresh, &QPushButton::clicked, this, &Tfosat::burefreshClick);
  connect(buapply, &QPushButton::clicked, this, &Tfosat::buapplyClick);
  connect(clbmosaic, &CheckListBox::onClickCheck, this, &Tfosat::clbmosaicClickCheck);
}

void Tfosat::buildSettingsTab() {
  auto* page = new QWidget;
  tbred = TintSlider(page, "tbred");
  tbgreen = TintSlider(page, "tbgreen");
  tbblue = TintSlider(page, "tbblue");
  pncolor = NewControl<ColorPanel>(page, "pncolor");
  pncolor->setMinimumSize(40, 40);
  cbquality = NewControl<ComboBox>(page, "cbquality");
  cbquality->setItems({"Flat (1)", "Low (2)", "Medium (4)", "High (8)"});
  // Index 2 is "Medium (4)". The index, not the text, goes to GridOfQualityIndex when a download
  // starts.
  cbquality->setItemIndex(2);
  auto* form = new QFormLayout(page);
  form->addRow(new QLabel("Image background color"));
  form->addRow("Red", tbred);
  form->addRow("Green", tbgreen);
  form->addRow("Blue", tbblue);
  form->addRow(pncolor);
  form->addRow("Quality of Auto Calibration", cbquality);
  form->addRow(new QLabel("The number of subtiles is (x)+1"));
  tn1->addTab(page, "Settings");
  for (QSlider* s : {tbred, tbgreen, tbblue})
    connect(s, &QSlider::valueChanged, this, &Tfosat::tbblueChange);
  // The sliders got their 255 before the connections above existed, so the panel and the tint are
  // set here by hand.
  tbblueChange();
}

// Mosaic list

void Tfosat::moveLine(int from, int to) {
  // Swaps the two rows' text and tick. The values of the first row are kept aside because the next
  // lines overwrite them.
  const std::string text = clbmosaic->itemText(from);
  const bool checked = clbmosaic->checked(from);
  clbmosaic->setItemText(from, clbmosaic->itemText(to));
  clbmosaic->setChecked(from, clbmosaic->checked(to));
  clbmosaic->setItemText(to, text);
  clbmosaic->setChecked(to, checked);
  stinfo->setText("Mosaic changed");
  SaveMosaicList();
  // The selection follows the moved row, so repeated clicks on Up or Down carry the same entry
  // further.
  clbmosaic->setItemIndex(to);
}

void Tfosat::buupClick() {
  const int line = clbmosaic->itemIndex();
  // This shuts out both the top row and -1, which stands for no selection.
  if (line > 0) moveLine(line, line - 1);
}

void Tfosat::budownClick() {
  const int line = clbmosaic->itemIndex();
  // With three rows, rows 0 and 1 can move down and row 2 cannot.
  if (line >= 0 && line < clbmosaic->count() - 1) moveLine(line, line + 1);
}

void Tfosat::clbmosaicClickCheck() { SaveMosaicList(); }

void Tfosat::burefreshClick() {
  if (!env_.dialogs) return;
  MessageBoxRequest request;
  request.text =
      "Delete is not available during program run. Close Veldmar and delete files manually.";
  request.caption = "Skarnel Mosaic";
  request.icon = DialogIcon::Error;
  env_.dialogs->messageBox(request);
}

void Tfosat::buapplyClick() {
  // The radar windows draw no mosaics: there is nothing to drop or load.
  stinfo->setText("Deleting old mosaic...");
  stinfo->setText("New mosaic ready.");
}

void Tfosat::tn1Change(int index) {
  // Opening the Mosaic tab saves nothing; going to another tab does, even between two of the
  // others.
  if (index != 0) SaveMosaicList();
}

void Tfosat::SaveMosaicList() {
  if (!listLoaded_) return;
  std::vector<MosaicEntry> entries;
  for (int i = 0; i < clbmosaic->count(); ++i)
    entries.push_back({clbmosaic->itemText(i), clbmosaic->checked(i)});
  std::error_code ec;
  // An empty list does not create the folder, but is still written when the folder exists, so an
  // emptied list is stored too.
  if (!std::filesystem::is_directory(mosaicFolder(), ec) && entries.empty()) return;
  std::filesystem::create_directories(mosaicFolder(), ec);
  // The namespace is needed: inside the class the plain name finds the member, which takes no
  // arguments.
  torvask::SaveMosaicList(mosaicFolder(), entries);
}

void Tfosat::tbblueChange() {
  // Packs red in the low byte, green in the next and blue above it. Red 255, green 128 and blue 0
  // give 255 + 256 * 128 = 33023.
  pncolor->setColor(ColorValue(tbred->value()) + 256u * ColorValue(tbgreen->value()) +
                    65536u * ColorValue(tbblue->value()));
  tintRed = float(tbred->value()) / 255;
  tintGreen = float(tbgreen->value()) / 255;
  tintBlue = float(tbblue->value()) / 255;
}

// Window

void Tfosat::showEvent(QShowEvent* event) {
  tn1->setCurrentIndex(0);
  QWidget::showEvent(event);
}

void Tfosat::closeEvent(QCloseEvent* event) {
  // The download ends first, so no later poll can add its picture to the list. It also leaves the
  // Download button enabled for the next showing.
  abortDownload();
  SaveMosaicList();
  event->accept();
  if (env_.closed) env_.closed();
}

}  // namespace torvask
