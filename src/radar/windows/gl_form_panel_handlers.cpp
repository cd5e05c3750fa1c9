// Handlers of the radar window's panels and tool bar: the ring centre, the
// time-outs, copying the other window's settings, the map folders, the
// show/hide buttons and the caption and stay-on-top switches.
#include <QApplication>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "platform/text_helpers.h"
#include "radar/input/panel_rules.h"
#include "radar/windows/gl_form.h"
#include "radar/windows/radar_panel_widgets.h"
#include "traffic/core/flight_table.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

using namespace radar_input;

// Lies outside any latitude or longitude, so it cannot be mistaken for a real coordinate.
constexpr double kNoOverride = -9999;
constexpr const char* kPasteCaption = "Skarnel Tavrix Edition";

QWidget* TopLevel(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

ComboBox* ComboOf(const QWidget* form, const char* name) {
  return &RequireControl<ComboBox>(form, name);
}

// A combo with no item selected has index -1 and gives an empty string.
std::string ComboText(const QWidget* form, const char* name) {
  const ComboBox* c = ComboOf(form, name);
  return c && c->currentIndex() >= 0 ? FromQString(c->currentText()) : std::string();
}

// Combos whose change only redraws the picture.
constexpr const char* kRedrawCombos[] = {"cbfont",  "cbqnh",    "cbrings", "cbvari",
                                         "cbupper", "cblower",  "cbtrails", "cbtrails1",
                                         "cbvector", "cblblalt", "cbtrailsmin"};
// A click on one of these only redraws this window. They are not carried over to the other window
// at the click; sbpasteClick copies the first twelve on request.
constexpr const char* kTargetButtons[] = {
    "oksymbol", "ok2symbol", "xsymbol",  "gndsymbol", "oktrails",         "ok2trails",
    "xtrails",  "gndtrails", "okvector", "ok2vector", "xvector",          "gndvector",
    "usercolorshowonly", "spbdiamonds", "spbshowregs", "spbfiltered", "spbhideall"};
// Hidden switches that only keep both windows alike.
constexpr const char* kCopiedButtons[] = {"spbCollect", "sbplayback", "bupeers", "sbcenterpos",
                                          "sbcpr",      "sbbase",     "sbpgr",   "spbbeast",
                                          "spbmiro",    "spbyaatraa"};
constexpr const char* kCopiedBoxes[] = {"cbusertrails", "cbsbsonly", "cbaisonly"};

}  // namespace

// Connects the buttons, combos and boxes to their handlers. Lookups of the other radar window and
// the main window are made inside the handlers, at the click, because either may be missing or
// appear later.
void TGLForm::wirePanelButtons() {
  const std::pair<const char*, QWidget*> panels[] = {
      {"spblabel", Panel2}, {"spbcolor", Panel3}, {"spbconfig", Panel4}};
  // The link works both ways: the button shows or hides its panel, and the watcher sets the button
  // when the panel is shown or hidden by other means. It asks isVisibleTo the parent, not
  // isVisible, so hiding the whole window does not count as closing the panel.
  for (const auto& [name, panel] : panels) {
    SpeedButton* button = speedButton(name);
    connect(button, &SpeedButton::onClick, this, [this, button, panel = panel] {
      panel->setVisible(button->pushedDown());
      if (panel == Panel3 && button->pushedDown() && cbcolors->count() > 29)
        cbcolors->scrollToItem(cbcolors->item(29), QAbstractItemView::PositionAtTop);
    });
    // Keys and the settings show and hide the panels too.
    new EventWatcher(panel, {QEvent::ShowToParent, QEvent::HideToParent},
                     [button, panel = panel] { button->setPushedDown(panel->isVisibleTo(panel->parentWidget())); });
  }
  connect(speedButton("spbradar1"), &SpeedButton::onClick, this, [this] { spbradarClick(1); });
  connect(speedButton("spbradar2"), &SpeedButton::onClick, this, [this] { spbradarClick(2); });
  connect(speedButton("spbnonvislist"), &SpeedButton::onClick, this, &TGLForm::spbnonvislistClick);
  connect(speedButton("spbtop"), &SpeedButton::onClick, this, &TGLForm::spbtopClick);
  connect(speedButton("spbcap"), &SpeedButton::onClick, this, &TGLForm::spbcapClick);
  const std::pair<const char*, const char*> shownWindows[] = {
      {"spbLabelEditor", window_names::kLabelEditor}, {"spbdctconfig", window_names::kConfig}};
  for (const auto& [name, window] : shownWindows) {
    // The names are copied into the lambda explicitly, because the loop's own variables are gone
    // when the button is clicked.
    connect(speedButton(name), &SpeedButton::onClick, this, [this, name = name, window = window] {
      // The clicked button decides, and its state is copied to the same button in both radar
      // windows and the main window before the window itself is shown or hidden. A window that
      // does not exist yet leaves just the buttons set.
      const bool down = speedButton(name)->pushedDown();
      for (TGLForm* form : {this, otherRadarWindow()})
        if (form) form->speedButton(name)->setPushedDown(down);
      if (TForm1* main = mainWindow())
        RequireControl<SpeedButton>(main, name).setPushedDown(down);
      if (QWidget* w = TopLevel(window)) w->setVisible(down);
    });
  }
  connect(speedButton("spbMin"), &SpeedButton::onClick, this, [this] {
    if (TForm1* main = mainWindow()) main->spbMinClick();
  });
  connect(speedButton("spbquit"), &SpeedButton::onClick, this, [this] {
    if (TForm1* main = mainWindow()) main->spbquitClick();
  });
  connect(sbapply, &SpeedButton::onClick, this, &TGLForm::sbapplyClick);
  // Marks are copied up to the end of the shorter list. A changed mark loads nothing by itself; it
  // enables the apply button, and sbapplyClick does the loading.
  connect(cbfolders, &CheckListBox::onClickCheck, this, [this] {
    if (TGLForm* other = otherRadarWindow())
      for (int i = 0; i < cbfolders->count() && i < other->cbfolders->count(); ++i)
        other->cbfolders->setChecked(i, cbfolders->checked(i));
    sbapply->setEnabled(true);
  });
  for (const char* name : kRedrawCombos)
    connect(ComboOf(this, name), &ComboBox::onChange, this, &TGLForm::DrawScene);
  for (const char* name : kTargetButtons)
    connect(speedButton(name), &SpeedButton::onClick, this, &TGLForm::DrawScene);
  // The lambdas keep only the name pointer, which stays good because it points to a string
  // literal.
  for (const char* name : kCopiedButtons)
    connect(speedButton(name), &SpeedButton::onClick, this, [this, name] {
      if (TGLForm* other = otherRadarWindow())
        other->speedButton(name)->setPushedDown(speedButton(name)->pushedDown());
    });
  for (const char* name : kCopiedBoxes) {
    auto* box = &RequireControl<CheckBox>(this, name);
    connect(box, &CheckBox::onClick, this, [this, box, name] {
      // Only one of the two source filters at a time.
      const std::string n = name;
      // Checking cbsbsonly clears cbaisonly and the reverse. Unchecking one leaves the other
      // alone, so both can be off.
      if (box->isChecked() && (n == "cbsbsonly" || n == "cbaisonly"))
        RequireControl<CheckBox>(this, n == "cbsbsonly" ? "cbaisonly" : "cbsbsonly").setChecked(false);
      if (TGLForm* other = otherRadarWindow())
        RequireControl<CheckBox>(other, name).setChecked(box->isChecked());
    });
  }
}

// --- ring centre ---------------------------------------------------------------

void TGLForm::cblat0Change() {
  // The table holds latitude and longitude pairs one after the other: entries 0 and 1 for window
  // 1, entries 2 and 3 for window 2.
  const std::size_t at = Tag == 2 ? 2 : 0;
  std::vector<ComboBox*> combos;
  for (int i = 0; i < 4; ++i)
    for (const char* name : {radar_control::cblat[i], radar_control::cblong[i]})
      combos.push_back(ComboOf(this, name));
  // Struck-out text shows that the combos are not in force because an override supplies the
  // centre.
  auto strike = [&combos](bool struck) {
    for (ComboBox* c : combos) {
      QFont font = c->font();
      font.setStrikeOut(struck);
      c->setFont(font);
    }
  };
  // The override counts only when both coordinates are set. It then goes into the table and the
  // texts directly, and the combos keep their selection for when it ends.
  if (RingOverrideLat != kNoOverride && RingOverrideLon != kNoOverride) {
    if (env_.table) {
      env_.table->ringcentre[at] = float(RingOverrideLat);
      env_.table->ringcentre[at + 1] = float(RingOverrideLon);
    }
    RingLat = FloatToStrDot(RingOverrideLat);
    RingLon = FloatToStrDot(RingOverrideLon);
    strike(true);
    return;
  }
  using radar_control::cblat;
  using radar_control::cblong;
  // The four parts of each axis are hemisphere, degrees and two pairs of decimals, the same order
  // in which bucenterClick fills the combos.
  RingLat = RingAxisText(ComboText(this, cblat[0]), ComboText(this, cblat[1]),
                         ComboText(this, cblat[2]), ComboText(this, cblat[3]), "S");
  RingLon = RingAxisText(ComboText(this, cblong[0]), ComboText(this, cblong[1]),
                         ComboText(this, cblong[2]), ComboText(this, cblong[3]), "W");
  // The next update of each aircraft measures again from the new centre.
  if (radar_frame::RadarCaches* c = caches()) {
    // The stored texts still refer to the old centre, so placeholders replace them until new
    // values are worked out.
    std::fill(c->RangeText.begin(), c->RangeText.end(), "????.?");
    std::fill(c->BearingText.begin(), c->BearingText.end(), "???");
  }
  if (env_.table)
    for (TGLForm* form : {this, otherRadarWindow()}) {
      // A window whose centre text is still empty is skipped, and its entries in the table stay as
      // they were.
      if (!form || form->RingLat.empty() || form->RingLon.empty()) continue;
      const std::size_t entry = form->Tag == 2 ? 2 : 0;
      env_.table->ringcentre[entry] = float(StrToFloatDot(form->RingLat));
      env_.table->ringcentre[entry + 1] = float(StrToFloatDot(form->RingLon));
    }
  strike(false);
  DrawScene();
}

// Makes the centre of the current view the ring centre by setting the combos to it, so the result
// is limited to the four decimals that they can express.
void TGLForm::bucenterClick() {
  RequireControl<CheckBox>(this, "cbgps").setChecked(false);
  const RingAxisCombos lat = RingCombosOf(ViewLat, true), lon = RingCombosOf(ViewLon, false);
  const std::pair<const char* const*, RingAxisCombos> axes[] = {{radar_control::cblat, lat},
                                                                 {radar_control::cblong, lon}};
  for (const auto& [names, c] : axes) {
    // The order has to match the order of the control names: hemisphere first, then degrees, then
    // the two decimal pairs.
    const int values[] = {c.hemisphere, c.degrees, c.decimals12, c.decimals34};
    for (int i = 0; i < 4; ++i) ComboOf(this, names[i])->setItemIndex(values[i]);
  }
  // Called after all eight combos are set, so that the centre is taken from a complete position.
  cblat0Change();
}

// Copies from the other window into this one: pressed in window 2, it takes over the settings of
// window 1. Nothing in the other window is changed.
void TGLForm::sbpasteClick() {
  TGLForm* other = otherRadarWindow();
  if (!other) return;
  // With no dialog service there is no question, and the copy goes ahead.
  if (env_.dialogs) {
    MessageBoxRequest request;
    request.text = Tag == 2 ? "Do you really want to copy settings from Radar-1 to Radar-2?"
                            : "Do you really want to copy settings from Radar-2 to Radar-1?";
    request.caption = kPasteCaption;
    request.icon = DialogIcon::Question;
    request.buttons = {DialogButton::Yes, DialogButton::No};
    // Any answer but Yes leaves the settings as they are.
    if (env_.dialogs->messageBox(request) != DialogButton::Yes) return;
  }
  for (CheckListBox* list : {cbcolors, cbwaypoints, cboutlines}) {
    // The matching list is found by its object name, so both windows must use the same names for
    // their lists.
    const auto& from = RequireControl<CheckListBox>(other, FromQString(list->objectName()).c_str());
    for (int i = 0; i < list->count() && i < from.count(); ++i) list->setChecked(i, from.checked(i));
  }
  std::vector<const char*> combos = {"cblower", "cbupper", "cbvector", "cbtrails", "cbtrails1"};
  for (int i = 0; i < 4; ++i) combos.push_back(radar_control::cblat[i]);
  for (int i = 0; i < 4; ++i) combos.push_back(radar_control::cblong[i]);
  combos.push_back("cbqnh");
  combos.push_back("cbrings");
  // Positions are copied, not texts, so a combo needs the same items in the same order in both
  // windows.
  for (const char* name : combos) ComboOf(this, name)->setItemIndex(ComboOf(other, name)->currentIndex());
  for (const char* name : {radar_control::cbinner, radar_control::cbmetauto})
    RequireControl<CheckBox>(this, name).setChecked(RequireControl<CheckBox>(other, name).isChecked());
  edicao->setText(other->edicao->text());
  for (const char* name : {"oksymbol", "ok2symbol", "xsymbol", "gndsymbol", "oktrails", "ok2trails",
                           "xtrails", "gndtrails", "okvector", "ok2vector", "xvector", "gndvector"})
    speedButton(name)->setPushedDown(other->speedButton(name)->pushedDown());
  // The copied combos do not move the rings by themselves; this works out this window's centre
  // from them and redraws.
  cblat0Change();
}

// --- time-outs and trails ------------------------------------------------------------

void TGLForm::cbflightinactiveChange() {
  // All four selections are copied to the other window, but only the two flight ones go on into
  // the flight table below.
  const char* names[] = {"cbflightinactive", "cbflightdelete", "cbpeerinactive", "cbpeerdelete"};
  if (TGLForm* other = otherRadarWindow())
    for (const char* name : names) ComboOf(other, name)->setItemIndex(ComboOf(this, name)->currentIndex());
  if (!env_.table) return;
  env_.table->SetInactiveSecs(StrToIntOr1(ComboText(this, "cbflightinactive")));
  // Kept as a float, so a selection of 0.5 stands for half a minute.
  env_.table->timeouts.deleteminutes = float(StrToFloatDot(ComboText(this, "cbflightdelete")));
}

// Both windows show one common size. The value is read from this window's slider first and then
// written to each window, this one included.
void TGLForm::tbmaxtrailsChange() {
  const int size = RequireControl<QSlider>(this, "tbmaxtrails").value();
  for (TGLForm* form : {this, otherRadarWindow()}) {
    if (!form) continue;
    RequireControl<QLabel>(form, "Label7").setText(QStringLiteral("Max size: %1 MB").arg(size));
    auto* slider = &RequireControl<QSlider>(form, "tbmaxtrails");
    // Without the blocker, setting the slider would send its change signal and could start this
    // handler again. The block ends with each pass of the loop.
    const QSignalBlocker quiet(slider);
    slider->setValue(size);
  }
}

// --- map folders -----------------------------------------------------------------------

void TGLForm::sbapplyClick() {
  // Window 1 does the loading, also when the button was pressed in window 2. That works because
  // cbfolders copies its marks to the other window at each change.
  TGLForm* one = Tag == 1 ? this : otherRadarWindow();
  if (!one) return;
  // Marks the program as busy for the whole load. It is cleared near the end, so a new early
  // return in between would leave it set.
  if (env_.flags) env_.flags->settingsbusy = true;
  TForm1* main = mainWindow();
  QWidget* splash = main ? main->windows().splash : nullptr;
  if (splash) splash->show();
  // Collects the main window's timer, if found, and the timer of each radar window, so that the
  // same set is stopped before the load and started after it.
  std::vector<QTimer*> timers;
  if (main)
    if (auto* t = main->findChild<QTimer*>("Timer2")) timers.push_back(t);
  for (TGLForm* form : {this, otherRadarWindow()})
    if (form) timers.push_back(form->Timer1);
  for (QTimer* t : timers) t->stop();
  // Override cursors form a stack, so this call needs exactly one matching restore after the load.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  one->LoadMapFolders(false, one->checkedMapFolders());
  QApplication::restoreOverrideCursor();
  // The load serves both windows, so both apply buttons are disabled again until a mark changes.
  for (TGLForm* form : {this, otherRadarWindow()})
    if (form) {
      form->pnradar->setCursor(Qt::CrossCursor);
      form->sbapply->setEnabled(false);
    }
  // If the program began to quit during the load, the timers stay stopped. Otherwise start()
  // without an argument runs each one again at its own interval.
  if (!env_.flags || !env_.flags->quitting)
    for (QTimer* t : timers) t->start();
  if (env_.flags) env_.flags->settingsbusy = false;
  if (splash) splash->hide();
}

// --- tool bar -------------------------------------------------------------------------

void TGLForm::setRadarButtons(int windowTag, bool down) {
  // Gives spbradar1 or spbradar2, the button names used in both radar windows.
  const std::string name = "spbradar" + std::to_string(windowTag);
  for (TGLForm* form : {this, otherRadarWindow()})
    if (form) form->speedButton(name.c_str())->setPushedDown(down);
  if (TForm1* main = mainWindow()) (windowTag == 2 ? main->spbradar2 : main->spbradar1)->setPushedDown(down);
}

// Raises this window's button in both radar windows when the program hides it. A spontaneous hide
// comes from the window system, for example when minimising, and leaves the button down because
// the window still counts as open.
void TGLForm::hideEvent(QHideEvent* event) {
  RadarWindow::hideEvent(event);
  // The main window's button is already up; while the program ends the
  // buttons keep the state the settings save.
  if (event->spontaneous() || quitting() || (env_.flags && env_.flags->quitrequested)) return;
  const char* name = Tag == 2 ? "spbradar2" : "spbradar1";
  for (TGLForm* form : {this, otherRadarWindow()})
    if (form) form->speedButton(name)->setPushedDown(false);
}

// The button has already changed when this runs, so its state is what the user wants for the
// window with that tag.
void TGLForm::spbradarClick(int windowTag) {
  const bool down = speedButton(windowTag == 2 ? "spbradar2" : "spbradar1")->pushedDown();
  // The target is the window to show or hide, and remaining is the one left. With button 1 pressed
  // in window 1, the target is window 1 and window 2 remains; with button 2 pressed there, the
  // roles are swapped.
  TGLForm* target = windowTag == Tag ? this : otherRadarWindow();
  TGLForm* remaining = windowTag == Tag ? otherRadarWindow() : this;
  // One radar window always stays: hiding the last visible one is refused.
  if (!down && windowTag == Tag && (!remaining || remaining->isHidden())) {
    // The click has already released the button, so a refused hide must push it down again.
    speedButton(windowTag == 2 ? "spbradar2" : "spbradar1")->setPushedDown(true);
    return;
  }
  // The buttons are set before the window is hidden; hideEvent then raises the same buttons again,
  // which changes nothing.
  setRadarButtons(windowTag, down);
  if (target) target->setVisible(down);
}

void TGLForm::spbnonvislistClick() {
  const bool down = speedButton("spbnonvislist")->pushedDown();
  if (TGLForm* other = otherRadarWindow()) other->speedButton("spbnonvislist")->setPushedDown(down);
  if (TForm1* main = mainWindow()) {
    // The main window's button must have the new state before its handler is called, since the
    // handler gets no argument.
    main->spbnonvislist->setPushedDown(down);
    main->spbnonvislistClick();
  }
}

namespace {

// A desktop keeps the client area where it stands through a change of the
// frame only when the window was last placed by its client area; placed by
// its frame, as the settings place it, the frame stays and the picture
// jumps by the caption. Placing it by its client area, a pixel off and
// back, asks for the first.
void PlaceByClientArea(QWindow& window) {
  // For a QWindow this rectangle leaves out the frame. With its top at 100 the window goes to 101
  // and back to 100, its size unchanged.
  const QRect client = window.geometry();
  window.setGeometry(client.translated(0, 1));
  window.setGeometry(client);
}

}  // namespace

// Both buttons lead to the same method, which reads the state of both, so it does not matter which
// one was clicked.
void TGLForm::spbtopClick() { applyCaptionAndTop(); }

void TGLForm::spbcapClick() { applyCaptionAndTop(); }

void TGLForm::applyCaptionAndTop() {
  // Starts from the present flags and changes only two of them, so the window keeps its other
  // flags.
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::FramelessWindowHint, speedButton("spbcap")->pushedDown());
  flags.setFlag(Qt::WindowStaysOnTopHint, speedButton("spbtop")->pushedDown());
  if (flags == windowFlags()) return;
  // The widget's flags only, which would take the window down and make its
  // native window anew; the native window takes them where it stands.
  overrideWindowFlags(flags);
  // A hidden window just remembers the flags; prepareNativeWindowForShow carries them over before
  // it appears.
  if (isVisible()) carryFlagsToNativeWindow();
}

// Brings the native window in line with the widget's flags. There is nothing to do when no native
// window exists yet or when the flags already agree.
void TGLForm::carryFlagsToNativeWindow() {
  QWindow* handle = windowHandle();
  if (!handle || handle->flags() == windowFlags()) return;
  // The exclusive or leaves just the flags that differ. Placing applies only to a visible window
  // in its normal state, since a maximised or full-screen one gets its place from the desktop.
  if (((handle->flags() ^ windowFlags()) & Qt::FramelessWindowHint) && isVisible() &&
      windowState() == Qt::WindowNoState)
    PlaceByClientArea(*handle);
  // On X a native window whose on-top flag changed is made anew the next
  // time it shows (see showEvent).
  if (handle->handle() && ((handle->flags() ^ windowFlags()) & Qt::WindowStaysOnTopHint))
    nativeRemakePending_ = true;
  // Comes last, because the comparisons above need the old flags and the placing has to happen
  // before the frame changes.
  handle->setFlags(windowFlags());
}

void TGLForm::prepareNativeWindowForShow() {
  // Must come first: flags changed while the window was hidden are carried over here, and that can
  // set the pending mark tested next.
  carryFlagsToNativeWindow();
  // Reads the mark and clears it in one step, so one change of the on-top flag leads to a single
  // release of the picture.
  if (!std::exchange(nativeRemakePending_, false)) return;
  // The picture's native window would go with the old one: it is let go
  // first and made anew once the window has shown.
  pnradar->releasePicture();
  // A delay of zero waits for the next turn of the event loop, after the current show is done.
  // With the panel as context, the call is dropped if the panel is destroyed first.
  QTimer::singleShot(0, pnradar, &RadarPanel::restorePicture);
}

}  // namespace torvask
