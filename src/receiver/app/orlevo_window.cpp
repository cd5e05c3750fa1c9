/*
 * Builds the signal explorer window and keeps its controls, page ring and pictures in step.
 * Samples enter through FeedPageA() and FeedPageB(), go into ring_ while the Live button is down,
 * and lead to redraw(), which composes the page and line pictures that the two image views paint.
 * Contrast and squelch are stored once per zoom state, and the track bar handlers write them back
 * to the slot of the current state. While settingControls_ is set, those handlers store and label
 * values but don't draw. Visibility and the Live button together decide whether the window asks
 * for the feed.
 */
#include "receiver/app/orlevo_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeView>

#include "receiver/app/orlevo_image_view.h"
#include "receiver/explorer/line_picture.h"
#include "receiver/explorer/page_picture.h"
#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace pellwin {

namespace {

constexpr int kJumpRowHeight = 28;
// The window is stacked: the row of jump buttons, the page view, then the line window, with the
// status bar below whichever is last. placeStatusBar() relies on this sum.
constexpr int kLineTop = kJumpRowHeight + kPageViewHeight;
constexpr int kSideLeft = kLineViewWidth + 4;
constexpr int kSideWidth = 150;
constexpr int kWindowWidth = kSideLeft + kSideWidth;
constexpr int kLiveStartPosition = 14;

// Speed-button groups of the toggles; the others are plain buttons (group 0).
enum Group { kChannelA = 1, kChannelB, kLive, kZoom, kPattern };

// Each group used here has a single button, so it must be allowed to be up; that makes the button
// an on/off toggle.
SpeedButton* MakeButton(QWidget* parent, const char* name, const char* caption, int group) {
  auto* b = NewControl<SpeedButton>(parent, name);
  b->setText(QString::fromLatin1(caption));
  b->setGroupIndex(group);
  if (group > 0) b->setAllowAllUp(true);
  return b;
}

QSlider* MakeTrackBar(QWidget* parent, const char* name, int min, int max, Qt::Orientation o) {
  auto* bar = NewControl<QSlider>(parent, name, o);
  bar->setRange(min, max);
  return bar;
}

const char* const kHelpText =
    "Orlevo signal explorer\n"
    "\n"
    "The picture shows the magnitude samples of tuner A (green) and tuner B (yellow), "
    "one 512 ms page per screen, or 64 ms with Zoom.\n"
    "Live: follows both tuners; release it to browse the last 20 pages (about ten seconds). "
    "The buttons 0 ... 9.5 jump to a page (seconds).\n"
    "A / B: show or hide a tuner. Contrast and squelch: track bars, or the Left/Right and "
    "Up/Down keys. Page Up / Page Down: previous and next page or position.\n"
    "Zoom on, live off: left click sets the white marker, right click the red one "
    "(Shift or Ctrl: on tuner B); the status bar shows their times and distances.\n"
    "Line window: the amplitude of the markers' rows. Right click: magenta marker; left click: "
    "aqua marker and the Mode A/C reply read from there. F2 shows it, F3 hides it.\n"
    "0000: draws the Mode A reply pattern of the code typed with the digit keys 0 ... 7.\n"
    "Save / Load: channel A's pages as 0.biw ... 19.biw in the data folder (right click: "
    "choose the folder). Screen: left click BMP, right click JPEG screenshot.\n"
    "Right click on Zoom: PRT analyzer of the page shown.";

}  // namespace

// The controls must exist before they are connected, and the size must be fixed before
// placeStatusBar(), which reads height().
Tfoorlevo::Tfoorlevo(Dialogs& dialogs, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), clock_(clock) {
  setObjectName("foorlevo");
  setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  buildControls();
  connectHandlers();
  setFixedSize(kWindowWidth, kHeightWithLine);
  placeStatusBar();
  // The contrast and squelch handlers run once.
  TrackBar2Change();
  // The bars got their values before the handlers were connected, so the labels and stored values
  // are still to be filled. The window isn't visible yet, so nothing is drawn.
  TrackBar3Change();
  TrackBar4Change();
}

Tfoorlevo::~Tfoorlevo() = default;

// ---- building -----------------------------------------------------------------

void Tfoorlevo::buildControls() {
  for (int page = 0; page < kExplorerPages; ++page) {
    // Names count in tenths of a second and captions in seconds, each page being half a second:
    // page 7 becomes "bu35" with the caption "3.5", page 19 "bu95" with "9.5".
    const std::string name = "bu" + std::to_string(page * 5);
    const std::string caption = std::to_string(page / 2) + (page % 2 ? ".5" : "");
    QPushButton* b = NewControl<QPushButton>(this, name.c_str(), ToQString(caption));
    b->setGeometry(page * 48, 1, 46, kJumpRowHeight - 2);
    // A button is enabled once its page has been shown or is found to hold data.
    b->setEnabled(false);
    b->setFocusPolicy(Qt::NoFocus);
    jumpButtons[static_cast<std::size_t>(page)] = b;
  }

  Panel1 = NewControl<QFrame>(this, "Panel1");
  Panel1->setGeometry(0, kJumpRowHeight, kPageViewWidth, kPageViewHeight);
  Image1 = new OrlevoImageView(Panel1, "Image1", kPageViewWidth, kPageViewHeight, kPageBackground);
  // The view keeps this address, so pagePicture_ is refilled or emptied in place and must stay a
  // member. The same holds for linePicture_.
  Image1->setPicture(&pagePicture_);

  ytpanel = NewControl<QFrame>(this, "ytpanel");
  ytpanel->setGeometry(0, kLineTop, kLineViewWidth, kLineViewHeight);
  ytimage = new OrlevoImageView(ytpanel, "ytimage", kLineViewWidth, kLineViewHeight, MakeRgb(0, 0, 0));
  ytimage->setPicture(&linePicture_);

  StatusBar1 = NewControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  static const char* const kInitial[8] = {"CUR:", "WHT:", "RED:", "RED-WHT:", "WHT-CUR:", "RED-CUR:",
                                          "X: Y:", ""};
  for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
    statusPanels_[i] = new QLabel(QString::fromLatin1(kInitial[i]), StatusBar1);
    // The last panel carries the mode text and gets the larger share of the width.
    StatusBar1->addWidget(statusPanels_[i], i == 7 ? 3 : 2);
  }

  buildSidePanel();
  buildHelpPanel();
  buildFolderPanel();
  buildAnalyzerPanel();
}

void Tfoorlevo::buildSidePanel() {
  const int x = kSideLeft;
  // 150 / 2 - 2 gives 73, so two buttons and the gap of 4 fill the side width exactly.
  const int half = kSideWidth / 2 - 2;
  int y = kJumpRowHeight;
  // Places two buttons side by side and moves y on by 28: 24 for the button and 4 for the gap. The
  // order of the calls is therefore the order on the screen.
  auto pair = [&](SpeedButton* left, SpeedButton* right) {
    left->setGeometry(x, y, half, 24);
    right->setGeometry(x + half + 4, y, half, 24);
    y += 28;
  };
  sbcha = MakeButton(this, "sbcha", "A", kChannelA);
  sbchb = MakeButton(this, "sbchb", "B", kChannelB);
  // Both tuners start switched on, so the first pages that arrive are drawn without a click.
  sbcha->setPushedDown(true);
  sbchb->setPushedDown(true);
  pair(sbcha, sbchb);
  sblive = MakeButton(this, "sblive", "Live", kLive);
  sbslow1 = MakeButton(this, "sbslow1", "Zoom", kZoom);
  pair(sblive, sbslow1);
  sbsq = MakeButton(this, "sbsq", "0000", kPattern);
  sbclear = MakeButton(this, "sbclear", "Clear", 0);
  pair(sbsq, sbclear);
  sbdisk = MakeButton(this, "sbdisk", "Save", 0);
  sbopen = MakeButton(this, "sbopen", "Load", 0);
  pair(sbdisk, sbopen);
  sbscreen = MakeButton(this, "sbscreen", "Screen", 0);
  sbhelp = MakeButton(this, "sbhelp", "?", 0);
  pair(sbscreen, sbhelp);
  for (SpeedButton* b : {sbcha, sbchb, sblive, sbslow1, sbsq, sbclear, sbdisk, sbopen, sbscreen, sbhelp}) {
    // The buttons take no focus, so a click on one leaves the keyboard with the control that had
    // it.
    b->setFocusPolicy(Qt::NoFocus);
  }

  // Adds a title, an optional value label and the bar, then moves y on by 42: 16 for the title, 22
  // for the bar and 4 for the gap. Without a value name the label pointer isn't touched, which is
  // why the Y span bar can pass a null one.
  auto labelled = [&](const char* caption, QLabel*& value, const char* valueName, QSlider* bar) {
    auto* title = new QLabel(QString::fromLatin1(caption), this);
    title->setGeometry(x, y, 100, 16);
    if (valueName != nullptr) {
      value = NewControl<QLabel>(this, valueName);
      value->setGeometry(x + 104, y, 44, 16);
    }
    bar->setGeometry(x, y + 16, kSideWidth, 22);
    y += 42;
  };
  QLabel* none = nullptr;
  TrackBar2 = MakeTrackBar(this, "TrackBar2", 1, 30, Qt::Horizontal);
  labelled("Contrast", Label3, "Label3", TrackBar2);
  TrackBar3 = MakeTrackBar(this, "TrackBar3", 0, 255, Qt::Horizontal);
  labelled("Squelch", Label4, "Label4", TrackBar3);
  TrackBar4 = MakeTrackBar(this, "TrackBar4", 5, 8, Qt::Horizontal);
  labelled("Y span", none, nullptr, TrackBar4);
  // The start values come from a default OrlevoSettings. The handlers aren't connected yet, so
  // these calls only move the bars.
  const OrlevoSettings defaults;
  TrackBar2->setValue(defaults.contrast);
  TrackBar3->setValue(defaults.threshold);
  TrackBar4->setValue(defaults.ytspan);

  auto* positionTitle = new QLabel(QStringLiteral("Position"), this);
  positionTitle->setGeometry(x, y, 100, 16);
  TrackBar1 = MakeTrackBar(this, "TrackBar1", 0, kLastPosition, Qt::Vertical);
  TrackBar1->setInvertedAppearance(true);  // position 0 at the top, as on the page
  TrackBar1->setGeometry(x, y + 16, 24, 200);
  Label13 = NewControl<QLabel>(this, "Label13", QStringLiteral("Mode A:"));
  Label13->setGeometry(x + 30, y + 30, 118, 16);
  Label14 = NewControl<QLabel>(this, "Label14", QStringLiteral("Mode C:"));
  Label14->setGeometry(x + 30, y + 50, 118, 16);

  for (std::size_t i = 0; i < scaleLabels.size(); ++i) {
    const std::string name = "Label" + std::to_string(8 + i);
    scaleLabels[i] = NewControl<QLabel>(this, name.c_str());
    // Multiplying before dividing keeps rounding errors from adding up. The four labels stand at
    // 0, 1/4, 1/2 and 3/4 of the height, matching the falling values that TrackBar4Change()
    // writes.
    scaleLabels[i]->setGeometry(x, kLineTop + static_cast<int>(i) * kLineViewHeight / 4, 60, 14);
  }
}

void Tfoorlevo::buildHelpPanel() {
  Panel4 = NewControl<QFrame>(this, "Panel4");
  Panel4->setFrameShape(QFrame::Box);
  Panel4->setAutoFillBackground(true);
  Panel4->setGeometry(150, kJumpRowHeight + 60, 700, 360);
  helpMemo = NewControl<QPlainTextEdit>(Panel4, "Memo1");
  helpMemo->setReadOnly(true);
  helpMemo->setPlainText(QString::fromLatin1(kHelpText));
  helpMemo->setGeometry(8, 8, 684, 310);
  Button8 = NewControl<QPushButton>(Panel4, "Button8", QStringLiteral("Close"));
  Button8->setGeometry(610, 324, 80, 28);
  // Hidden explicitly, or it would appear together with the window. Its text and button are
  // children and follow it.
  Panel4->hide();
}

// Builds the folder chooser, a panel inside the window and not a dialog of its own, so the rest of
// the window stays usable while it is open.
void Tfoorlevo::buildFolderPanel() {
  Panel2 = NewControl<QFrame>(this, "Panel2");
  Panel2->setFrameShape(QFrame::Box);
  Panel2->setAutoFillBackground(true);
  Panel2->setGeometry(250, kJumpRowHeight + 40, 500, 400);
  dlb1 = NewControl<QTreeView>(Panel2, "dlb1");
  dlb1->setGeometry(8, 8, 484, 310);
  dlb1->setHeaderHidden(true);
  eddir = NewControl<QLineEdit>(Panel2, "eddir");
  eddir->setGeometry(8, 326, 300, 26);
  Button7 = NewControl<QPushButton>(Panel2, "Button7", QStringLiteral("New"));
  Button7->setGeometry(316, 326, 80, 26);
  Button1 = NewControl<QPushButton>(Panel2, "Button1", QStringLiteral("OK"));
  Button1->setGeometry(316, 362, 80, 28);
  Button2 = NewControl<QPushButton>(Panel2, "Button2", QStringLiteral("Cancel"));
  Button2->setGeometry(404, 362, 80, 28);
  Panel2->hide();
}

// While this panel is visible, sbliveClick() and sbslow1Click() undo their clicks, so the page
// under analysis isn't changed by them.
void Tfoorlevo::buildAnalyzerPanel() {
  Panel3 = NewControl<QFrame>(this, "Panel3");
  Panel3->setFrameShape(QFrame::Box);
  Panel3->setAutoFillBackground(true);
  Panel3->setGeometry(200, kJumpRowHeight + 20, 600, 460);
  auto* title = new QLabel(QStringLiteral("  PRT analyzer"), Panel3);
  title->setGeometry(8, 4, 300, 18);
  lb1 = NewControl<QListWidget>(Panel3, "lb1");
  lb1->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
  lb1->setGeometry(8, 24, 584, 390);
  // With this policy a right click only emits a signal, which connectHandlers() turns into
  // PopupMenu1.
  lb1->setContextMenuPolicy(Qt::CustomContextMenu);
  Button5 = NewControl<QPushButton>(Panel3, "Button5", QStringLiteral("Run"));
  Button6 = NewControl<QPushButton>(Panel3, "Button6", QStringLiteral("Sort"));
  Button4 = NewControl<QPushButton>(Panel3, "Button4", QStringLiteral("Save"));
  Button3 = NewControl<QPushButton>(Panel3, "Button3", QStringLiteral("Close"));
  int x = 8;
  // The order in this list is the order on the screen: x runs through 8, 96, 184 and 272, a width
  // of 80 and a gap of 8.
  for (QPushButton* b : {Button5, Button6, Button4, Button3}) {
    b->setGeometry(x, 422, 80, 28);
    x += 88;
  }
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // The menu entries call the same four methods as the buttons, so both ways behave alike.
  PopupMenu1->addAction(QStringLiteral("Start"), this, &Tfoorlevo::runAnalysis);
  PopupMenu1->addAction(QStringLiteral("Re-Sort"), this, &Tfoorlevo::sortList);
  PopupMenu1->addAction(QStringLiteral("Save file"), this, &Tfoorlevo::saveStatistics);
  PopupMenu1->addAction(QStringLiteral("Close"), this, &Tfoorlevo::hideAnalyzer);
  Panel3->hide();
}

// Runs after all controls are built, since the event filter at the end is installed only on
// children that exist by then. A control added later would need its own installEventFilter() call.
void Tfoorlevo::connectHandlers() {
  for (int page = 0; page < kExplorerPages; ++page) {
    connect(jumpButtons[static_cast<std::size_t>(page)], &QPushButton::clicked, this,
            [this, page] { jumpClick(page); });
  }
  connect(sblive, &SpeedButton::onClick, this, &Tfoorlevo::sbliveClick);
  connect(sbslow1, &SpeedButton::onClick, this, &Tfoorlevo::sbslow1Click);
  for (SpeedButton* b : {sbcha, sbchb, sbsq}) {
    connect(b, &SpeedButton::onClick, this, [this] {
      // While live, the new button state is picked up by the next redraw that the feed causes;
      // offline nothing else would draw it.
      if (!liveDown()) redraw();
    });
  }
  connect(sbclear, &SpeedButton::onClick, this, &Tfoorlevo::sbclearClick);
  connect(sbhelp, &SpeedButton::onClick, this, [this] {
    // Live is released first, so no fed page changes the picture behind the help text.
    releaseLive();
    Panel4->show();
    Panel4->raise();
  });
  connect(Button8, &QPushButton::clicked, this, [this] {
    Panel4->hide();
    redraw();
  });
  connect(sbdisk, &SpeedButton::onClick, this, &Tfoorlevo::sbdiskClick);
  connect(sbopen, &SpeedButton::onClick, this, &Tfoorlevo::sbopenClick);
  // Right clicks on these buttons, and any click on the screenshot button.
  for (SpeedButton* b : {sbdisk, sbopen, sbslow1, sbscreen}) b->installEventFilter(this);

  connect(TrackBar1, &QSlider::valueChanged, this, [this] {
    // Code that moves the position bar sets the flag and draws by itself, so only the user's moves
    // draw here.
    if (!settingControls_) redraw();
  });
  connect(TrackBar2, &QSlider::valueChanged, this, &Tfoorlevo::TrackBar2Change);
  connect(TrackBar3, &QSlider::valueChanged, this, &Tfoorlevo::TrackBar3Change);
  connect(TrackBar4, &QSlider::valueChanged, this, &Tfoorlevo::TrackBar4Change);

  connect(Image1, &OrlevoImageView::mouseMoved, this, &Tfoorlevo::pageMouseMove);
  connect(Image1, &OrlevoImageView::mousePressed, this, &Tfoorlevo::pageMouseDown);
  connect(ytimage, &OrlevoImageView::mousePressed, this,
          [this](QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers) { lineMouseDown(at, button); });

  connect(Button1, &QPushButton::clicked, this, &Tfoorlevo::folderOk);
  connect(Button2, &QPushButton::clicked, Panel2, &QWidget::hide);
  connect(Button7, &QPushButton::clicked, this, &Tfoorlevo::folderNew);

  connect(Button5, &QPushButton::clicked, this, &Tfoorlevo::runAnalysis);
  connect(Button6, &QPushButton::clicked, this, &Tfoorlevo::sortList);
  connect(Button4, &QPushButton::clicked, this, &Tfoorlevo::saveStatistics);
  connect(Button3, &QPushButton::clicked, this, &Tfoorlevo::hideAnalyzer);
  connect(lb1, &QListWidget::itemClicked, this, &Tfoorlevo::hideAnalyzer);
  // For a scroll area such as this list the position is in viewport coordinates, so it must be
  // mapped through the viewport and not the list.
  connect(lb1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(lb1->viewport()->mapToGlobal(at)); });

  // The window reads the keys before any of its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void Tfoorlevo::placeStatusBar() {
  // Without the line window the bar moves up into its place. The window must already have its new
  // height, as the bar takes all that is left below its top.
  const int top = lineShown_ ? kLineTop + kLineViewHeight : kLineTop;
  StatusBar1->setGeometry(0, top, kWindowWidth, height() - top);
}

// ---- caption, folder, settings, status ------------------------------------------

void Tfoorlevo::SetOrlevoCaption(const std::string& programName, bool format16) {
  captionBase_ = programName + " - Orlevo";
  format16_ = format16;
  updateCaption();
}

// The folder may be set before or after the program name: until a name is known it is only stored,
// and SetOrlevoCaption() then builds the title.
void Tfoorlevo::setDataFolder(const std::string& folder) {
  dataFolder_ = folder;
  if (!captionBase_.empty()) updateCaption();
}

void Tfoorlevo::updateCaption() { setWindowTitle(ToQString(captionBase_ + " - " + dataFolder_)); }

// Both pairs are stored first, then the bars take the values of the current zoom state. The
// handlers write the bar's value back, so a shown value outside the range is clamped: a contrast
// of 40 becomes 30, the bar's maximum. The value of the other zoom state stays as read until that
// state is entered. Nothing is drawn here.
void Tfoorlevo::applySettings(const OrlevoSettings& s) {
  storedContrast_ = {s.contrast, s.contrastz};
  storedSquelch_ = {s.threshold, s.thresholdz};
  settingControls_ = true;
  setTrackBar(TrackBar2, storedContrast_[zoom()]);
  setTrackBar(TrackBar3, storedSquelch_[zoom()]);
  setTrackBar(TrackBar4, s.ytspan);
  TrackBar2Change();
  TrackBar3Change();
  TrackBar4Change();  // runs after reading, whether or not the value changed
  settingControls_ = false;
  setDataFolder(s.lastdir);
}

// Slot 0 holds the values without zoom, slot 1 those with it. The stored pairs are read instead of
// the bars, which show only the current state; the Y span has no second value, so its bar is
// enough.
OrlevoSettings Tfoorlevo::collectSettings() const {
  OrlevoSettings s;
  s.contrast = storedContrast_[0];
  s.contrastz = storedContrast_[1];
  s.threshold = storedSquelch_[0];
  s.thresholdz = storedSquelch_[1];
  s.ytspan = TrackBar4->value();
  s.lastdir = dataFolder_;
  return s;
}

// The panel number is used directly as an index, so it must be one of the existing panels, counted
// from 0.
void Tfoorlevo::setStatus(int panel, const std::string& text) {
  statusPanels_[static_cast<std::size_t>(panel)]->setText(ToQString(text));
}

std::string Tfoorlevo::statusText(int panel) const {
  return FromQString(statusPanels_[static_cast<std::size_t>(panel)]->text());
}

void Tfoorlevo::setTrackBar(QSlider* bar, int value) {
  // The old flag is put back instead of cleared, so a call from within applySettings() doesn't end
  // its quiet phase early.
  const bool was = settingControls_;
  settingControls_ = true;
  bar->setValue(value);
  settingControls_ = was;
}

bool Tfoorlevo::zoom() const { return sbslow1->pushedDown(); }
int Tfoorlevo::position() const { return TrackBar1->value(); }
int Tfoorlevo::contrast() const { return TrackBar2->value(); }
int Tfoorlevo::squelch() const { return TrackBar3->value(); }

// ---- live and zoom ------------------------------------------------------------------

bool Tfoorlevo::liveDown() const { return sblive->pushedDown(); }

// A hidden window wants no feed even with the Live button down; showing it again resumes the feed
// without a click.
bool Tfoorlevo::wantsLiveFeed() const { return isVisible() && liveDown(); }

// Compares the wanted state with the last one reported, so it can be called after any change and
// emits only on a real switch. The new state is stored before the signal, so a slot that leads
// back here doesn't emit again.
void Tfoorlevo::reportFeed() {
  if (wantsLiveFeed() == feedReported_) return;
  feedReported_ = wantsLiveFeed();
  emit liveFeedChanged(feedReported_);
}

// Gives, for example, "LIVE! (ZOOM)" or "OFFLINE".
std::string Tfoorlevo::modeText() const {
  return std::string(liveDown() ? "LIVE!" : "OFFLINE") + (zoom() ? " (ZOOM)" : "");
}

// The button has already changed when this runs, so liveDown() tells the new state: up means the
// user has just ended live.
void Tfoorlevo::sbliveClick() {
  if (Panel3->isVisible()) {
    sblive->setPushedDown(!liveDown());  // the click changes nothing
    return;
  }
  if (!liveDown()) {
    endLiveByUser();
    return;
  }
  setTrackBar(TrackBar1, kLiveStartPosition);
  setStatus(7, modeText());
  ring_.StartLive();
  // All jump buttons go off because the ring starts anew; ShowPageButtons() enables them again one
  // by one as pages are reached.
  for (QPushButton* b : jumpButtons) b->setEnabled(false);
  reportFeed();
}

void Tfoorlevo::endLiveByUser() {
  setStatus(7, modeText());
  // The ring is ended before its pages are asked for data and for the shown page, so the buttons
  // match what can be browsed.
  ring_.EndLive();
  for (int page = 0; page < kExplorerPages; ++page) {
    jumpButtons[static_cast<std::size_t>(page)]->setEnabled(ring_.pageHasData(page));
  }
  ShowPageButtons(ring_.shownPage());
  reportFeed();
  redraw();
}

// Lifts the button without going through endLiveByUser(). From here on Feed() drops what arrives,
// and the listener is told that no feed is wanted.
void Tfoorlevo::releaseLive() {
  sblive->setPushedDown(false);
  reportFeed();
}

void Tfoorlevo::StartFromMainWindow() {
  // The zoom goes first, through its handler, so the track bars hold the
  // values of the state they are stored for.
  if (zoom()) {
    sbslow1->setPushedDown(false);
    sbslow1Click();
  }
  sblive->setPushedDown(true);
  // Setting the button from code doesn't start live by itself, so the handler is called as if the
  // user had clicked.
  sbliveClick();
}

void Tfoorlevo::ReleaseRing() {
  ring_.Release();
  // The pictures showed the pages that went; they are made anew when drawn.
  pagePicture_ = Picture{};
  // Assigning an empty picture keeps the address that the view holds; the view finds no pixels and
  // paints its background.
  linePicture_ = Picture{};
  Image1->update();
  ytimage->update();
}

// The button already shows the new zoom state, so the stored values of that state are loaded. With
// 10 stored for normal and 20 for zoom, switching on moves the bar to 20 and switching off brings
// back 10.
void Tfoorlevo::sbslow1Click() {
  if (Panel3->isVisible()) {
    sbslow1->setPushedDown(!zoom());
    return;
  }
  setStatus(7, modeText());
  settingControls_ = true;
  TrackBar2->setValue(storedContrast_[zoom()]);
  TrackBar3->setValue(storedSquelch_[zoom()]);
  // A slider emits nothing when its value stays the same, so the handlers are also called directly
  // to refresh the labels. The flag holds back their drawing, and one redraw() follows.
  TrackBar2Change();
  TrackBar3Change();
  settingControls_ = false;
  redraw();
}

// ---- pages and drawing ----------------------------------------------------------------

void Tfoorlevo::FeedPageA(const std::uint16_t* samples, int count) { Feed(Channel::A, samples, count); }
void Tfoorlevo::FeedPageB(const std::uint16_t* samples, int count) { Feed(Channel::B, samples, count); }

// Both channels end here. The ring decides whether the shown page moved on and whether it is time
// to draw, so a fed page doesn't always cause a redraw.
void Tfoorlevo::Feed(Channel c, const std::uint16_t* samples, int count) {
  if (!liveDown()) return;
  const LiveRing::FeedResult result = ring_.Feed(c, samples, count);
  if (result.advanced) ShowPageButtons(ring_.shownPage());
  if (result.redraw) redraw();
}

// Makes the shown page's button the only bold one. It enables that button but disables none, so
// pages reached earlier stay available. With zoom on, status panel 0 is left alone.
void Tfoorlevo::ShowPageButtons(int page) {
  for (int k = 0; k < kExplorerPages; ++k) {
    QPushButton* b = jumpButtons[static_cast<std::size_t>(k)];
    QFont font = b->font();
    font.setBold(k == page);
    b->setFont(font);
    if (k == page) b->setEnabled(true);
  }
  if (!zoom()) setStatus(0, PageOffsetText(page));
}

void Tfoorlevo::jumpClick(int page) {
  // Live must go first, or the next fed page could move the view away from the chosen one.
  releaseLive();
  goToPage(page, 0);
}

void Tfoorlevo::goToPage(int page, int position) {
  ring_.setShownPage(page);
  // Moves the bar quietly, so that page and position change together in the single redraw below.
  setTrackBar(TrackBar1, position);
  ShowPageButtons(page);
  redraw();
}

void Tfoorlevo::redraw() {
  // Done before the visibility test, so the ring's record of arrivals is cleared for a hidden
  // window too.
  ring_.ClearArrivals();
  // Nothing is composed for a hidden window; showing it draws.
  if (!isVisible()) return;
  DrawPages();
  DrawLine();
}

// Composes the shown page from the current buttons, bars and markers. Without a page or any data
// it returns and leaves the last picture standing. A tuner that is switched off or has no data
// isn't passed on; with both off the picture is still composed, which removes the old traces.
void Tfoorlevo::DrawPages() {
  const int page = ring_.shownPage();
  if (page < 0 || !(ring_.hasData(Channel::A) || ring_.hasData(Channel::B))) return;
  PageViewInput in;
  if (sbcha->pushedDown() && ring_.hasData(Channel::A)) in.a = ring_.samples(Channel::A, page);
  if (sbchb->pushedDown() && ring_.hasData(Channel::B)) in.b = ring_.samples(Channel::B, page);
  in.zoom = zoom();
  in.position = position();
  in.contrast = contrast();
  in.squelch = squelch();
  in.white = white_;
  in.red = red_;
  // The pattern's code is read from the button's own caption, which thus serves as the store for
  // the typed digits.
  if (sbsq->pushedDown()) in.pattern = ModeAPatternCode(FromQString(sbsq->text()));
  ComposePageView(in, pagePicture_);
  Image1->update();
}

// Takes the markers' rows from the page shown now, so the curves change when the page does. With
// no marker set the picture is still composed, without curves, so old ones don't remain.
void Tfoorlevo::DrawLine() {
  if (!lineShown_) return;
  LineViewInput in;
  const int page = ring_.shownPage();
  if (white_.set) in.curves.push_back(MarkerCurve(white_, true, ring_.samples(white_.channel, page)));
  if (red_.set) in.curves.push_back(MarkerCurve(red_, false, ring_.samples(red_.channel, page)));
  // A position of -1, as sbclearClick() sets it, stands for a marker that isn't placed.
  in.aquaX = aquaX_;
  in.magentaX = magentaX_;
  in.ySpan = TrackBar4->value();
  in.squelch = squelch();
  ComposeLineView(in, linePicture_);
  ytimage->setOverlayText(ToQString(LineMarkerDistanceText(aquaX_, magentaX_)));
  ytimage->update();
}

void Tfoorlevo::TrackBar2Change() {
  // Writes to the slot of the current zoom state, so the zoom button must change before the bar
  // does, or the other state's value would be overwritten.
  storedContrast_[zoom()] = contrast();
  Label3->setText(QString::number(contrast()));
  if (!settingControls_) redraw();
}

void Tfoorlevo::TrackBar3Change() {
  storedSquelch_[zoom()] = squelch();
  Label4->setText(QString::number(squelch()));
  if (!settingControls_) redraw();
}

// Writes the scale from top to bottom: a full scale of 256 would give 256, 192, 128 and 64. Only
// the line window is drawn again, because the page picture doesn't use the Y span.
void Tfoorlevo::TrackBar4Change() {
  const int full = LineFullScale(TrackBar4->value());
  const int values[4] = {full, full * 3 / 4, full / 2, full / 4};
  for (std::size_t i = 0; i < scaleLabels.size(); ++i) scaleLabels[i]->setText(QString::number(values[i]));
  if (!settingControls_ && isVisible()) DrawLine();
}

// The flag is set first because placeStatusBar() and DrawLine() read it, and the window is resized
// before the bar is placed, since the bar uses the new height. The line picture isn't kept up
// while hidden, so it is drawn on showing.
void Tfoorlevo::showLineWindow(bool shown) {
  lineShown_ = shown;
  ytpanel->setVisible(shown);
  for (QLabel* label : scaleLabels) label->setVisible(shown);  // they stand beside it
  setFixedSize(kWindowWidth, shown ? kHeightWithLine : kHeightWithoutLine);
  placeStatusBar();
  if (shown && isVisible()) DrawLine();
}

// Clears only the aqua and magenta markers of the line window and the codes read there; the white
// and red page markers stay.
void Tfoorlevo::sbclearClick() {
  aquaX_ = -1;
  magentaX_ = -1;
  if (isVisible()) DrawLine();
  Label13->setText(QStringLiteral("Mode A:"));
  Label14->setText(QStringLiteral("Mode C:"));
}

// ---- window -------------------------------------------------------------------------------

void Tfoorlevo::closeEvent(QCloseEvent* event) {
  hideAnalyzer();
  event->accept();
  emit closed();
  ReleaseRing();
}

// The window already counts as visible here, so reportFeed() can ask for the feed again if Live is
// still down, and redraw() makes up for the drawing skipped while hidden.
void Tfoorlevo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  TrackBar1->setFocus();
  reportFeed();
  redraw();
}

// The window no longer counts as visible when it has been hidden, so the feed is given up. A
// minimised window still counts as visible to Qt and keeps it.
void Tfoorlevo::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  reportFeed();
}

}  // namespace pellwin
