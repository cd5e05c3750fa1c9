// The main window's control handlers: keyboard frequency entry, the tuner
// controls, the buttons, the list toggles and the tray.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include "platform/text_helpers.h"
#include "receiver/app/config_dialog.h"
#include "receiver/app/main_window.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/app/tray.h"
#include "receiver/app/window_texts.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace pellwin {

namespace {

constexpr std::uint32_t kModeSRate = 2'000'000;
constexpr std::uint32_t kModeACRate = 2'068'965;
const char* const kPrefix[2] = {"A: ", "B: "};

// One tuner in Mode A/C is enough: sblistClick and sborlevoClick both refuse their click while
// this holds.
bool AnyModeAC(const std::array<TunerWidgets, 2>& t) {
  return t[kTunerA].modeac->pushedDown() || t[kTunerB].modeac->pushedDown();
}

}  // namespace

// ---- keyboard frequency entry -----------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Mouse events of the list are handled before the started_ test, so they also work before START.
  // Returning true keeps an event from its widget, false lets it go on.
  if (watched == memo1->viewport()) return listMouseEvent(event);
  if (event->type() != QEvent::KeyPress || !started_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys typed in another window, such as the Config dialog, must not edit a tuner's frequency.
  if (widget == nullptr || widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Zero stands for a key the frequency entry doesn't take, such as an arrow key; it goes on to
  // the focused widget. Both Enter keys become '\r'. Only single characters below 128 are passed
  // on, so the cast to char loses nothing.
  char c = 0;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    c = '\r';
  } else if (key->key() == Qt::Key_Escape) {
    c = 27;
  } else if (key->text().size() == 1 && key->text()[0].unicode() < 128) {
    c = static_cast<char>(key->text()[0].unicode());
  }
  return c != 0 && FormKeyPress(c);
}

bool TForm1::FormKeyPress(char key) {
  if (!started_) return false;
  FrequencyKeyResult r = entry_.key(key);
  // None means the key completed no frequency. The displays are redrawn either way, so they follow
  // the entry while it is being typed.
  if (r.setTuner != EditedTuner::None) {
    setFrequency(r.setTuner == EditedTuner::A ? kTunerA : kTunerB, r.frequency);
  }
  showFrequency(kTunerA);
  showFrequency(kTunerB);
  if (r.focusList) memo1->setFocus();
  return r.consumed;
}

void TForm1::setFrequency(TunerId id, std::uint32_t hz) {
  SdrHandle handle = session().tuner(id).handle;
  // Without an open device handle nothing is set, and tuning_ and the panel colour stay as they
  // were.
  if (handle == nullptr) return;
  bool ok = SetTunerFrequency(session().device(), kPrefix[id], handle, hz,
                              [this](const std::string& l) { AddLogLine(l); });
  // This state gates the tuner controls: after Failed, user changes to gain and AGC are ignored
  // and applyModeRate sends no rate, until a later set succeeds.
  tuning_[id] = ok ? TuningState::Tuned : TuningState::Failed;
  // A failed set keeps the flags of the frequency that is still tuned.
  if (ok) demodulators().FrequencySet(ToTuner(id), hz);
  paintPanel(id);
}

// ---- tuner controls ---------------------------------------------------------

void TForm1::cbgainChange(TunerId id, bool byUser) {
  TunerWidgets& t = tuners_[id];
  // Calls with byUser false skip this test, so code can apply the shown gain whatever the tuning
  // state.
  if (byUser && tuning_[id] != TuningState::Tuned) return;
  const int index = t.cbgain->itemIndex();
  if (index < 0) return;
  const std::string text = t.cbgain->itemText(index);
  // An item "24.0 dB" is cut at " dB" and parsed as 24.0. Text without " dB" is parsed whole, as
  // find then returns npos.
  const auto gain = ParseRealDot(text.substr(0, text.find(" dB")));
  if (!gain) return;
  // A user change to the gain already in force sends nothing. A call from code sends it
  // regardless, because the device may not hold the value in gain_.
  if (*gain != gain_[id] || !byUser) {
    gain_[id] = *gain;
    ApplyTunerGain(session().device(), kPrefix[id], session().tuner(id).handle, *gain,
                   [this](const std::string& l) { AddLogLine(l); });
  }
  // setValue emits valueChanged when the value differs; the flag marks that move as made by code.
  settingControls_ = true;
  // Slider positions count from 1, combo items from 0: item 0 is position 1. tbgainChange does the
  // reverse.
  t.tbgain->setValue(index + 1);
  settingControls_ = false;
  updateHttpValues();  // also reached from the track bar, which the combo's signal misses
}

void TForm1::tbgainChange(TunerId id, bool byUser) {
  TunerWidgets& t = tuners_[id];
  if (byUser && tuning_[id] != TuningState::Tuned) return;
  t.cbgain->setItemIndex(t.tbgain->value() - 1);
  cbgainChange(id, byUser);
}

void TForm1::tuneragcClick(TunerId id, bool byUser) {
  TunerWidgets& t = tuners_[id];
  if (byUser && tuning_[id] != TuningState::Tuned) return;
  bool down = t.tuneragc->pushedDown();
  ApplyTunerAgc(session().device(), kPrefix[id], session().tuner(id).handle, down,
                [this](const std::string& l) { AddLogLine(l); });
  t.tbgain->setEnabled(!down);
  t.cbgain->setEnabled(!down);
  // With AGC off again, the slider's gain has to be sent even though it equals gain_; byUser false
  // forces that.
  if (!down) tbgainChange(id, false);
}

void TForm1::rtlagcClick(TunerId id, bool byUser) {
  if (byUser && tuning_[id] != TuningState::Tuned) return;
  ApplyRtlAgc(session().device(), kPrefix[id], session().tuner(id).handle,
              tuners_[id].rtlagc->pushedDown(), [this](const std::string& l) { AddLogLine(l); });
}

void TForm1::applyModeRate(TunerId id, std::uint32_t rate) {
  // The rate is remembered even when the tuner isn't tuned and nothing is sent.
  rate_[id] = rate;
  if (tuning_[id] == TuningState::Tuned) {
    ApplySampleRate(session().device(), kPrefix[id], session().tuner(id).handle, rate_[id],
                    [this](const std::string& l) { AddLogLine(l); });
  }
  // Both tuners share this frame entry, so changing one tuner's mode restarts its times as a
  // whole, even if the rate is the same as before.
  frameEntry().times().Reset();
  // Without this the demodulators would keep working from the previous button states.
  syncTunerControls();
}

void TForm1::modesClick(TunerId id) {
  applyModeRate(id, kModeSRate);
  TunerId other = id == kTunerA ? kTunerB : kTunerA;
  // If A leaves Mode A/C while B is still in it, the button stays disabled. Enabling doesn't press
  // it, so the window has to be opened by a new click.
  if (!tuners_[other].modeac->pushedDown()) sborlevo->setEnabled(true);
  list().Clear();
  syncList();
}

void TForm1::modeacClick(TunerId id) {
  applyModeRate(id, kModeACRate);
  // Releasing the button, hiding the window and freeing the ring go together here, as in
  // sborlevoClick.
  sborlevo->setPushedDown(false);
  sborlevo->setEnabled(false);
  list().Clear();
  syncList();
  orlevo_->hide();
  orlevo_->ReleaseRing();
}

// ---- buttons ----------------------------------------------------------------

void TForm1::sblistClick() {
  if (AnyModeAC(tuners_)) {
    // The click has already flipped the button, so flipping it again restores its earlier state.
    sblist->setPushedDown(!sblist->pushedDown());  // the click changes nothing
    return;
  }
  // A frozen aircraft list stays: the press is undone at once.
  if (statistics().frozen() && sblist->pushedDown()) {
    sblist->setPushedDown(false);
    return;
  }
  list().setListDown(sblist->pushedDown());
  list().Clear();
  syncList();
}

void TForm1::sbudpoutClick() { session().services().setSendUdp(sbudpout->pushedDown()); }

void TForm1::sbudpClick() {
  // While the dialog is open, further clicks leave UDP output alone.
  if (form2_->isVisible()) return;
  // Button, service and LED are separate states and are switched off together before the dialog
  // shows. Nothing here turns sending back on.
  sbudpout->setPushedDown(false);
  session().services().setSendUdp(false);
  setLed(8, "#FFFF00", false);
  form2_->show();
}

std::filesystem::path TForm1::HelpFile() {
  // The folder of the executable, independent of the working directory and of programFolder_.
  return PathFromQString(QCoreApplication::applicationDirPath()) / kHelpFile;
}

void TForm1::sbhelpClick() {
  const std::filesystem::path help = HelpFile();
  if (!std::filesystem::exists(help)) {
    AddLogLine("Cannot find " + help.string());
    return;
  }
  // Without a program for it the user still learns where the file is.
  if (!openDocument_ || !openDocument_(QUrl::fromLocalFile(PathToQString(help))))
    AddLogLine("Cannot open " + help.string());
}

void TForm1::sborlevoClick() {
  if (AnyModeAC(tuners_)) {
    sborlevo->setPushedDown(false);
    return;
  }
  if (sborlevo->pushedDown()) {
    orlevo_->StartFromMainWindow();
    orlevo_->show();
  } else {
    orlevo_->hide();
    orlevo_->ReleaseRing();  // opening it again starts live anyway
  }
}

void TForm1::setOrlevoFeed(bool on) {
  for (Tuner tuner : {Tuner::A, Tuner::B}) {
    // The hooks look up orlevo_ at each page, so the window must exist before the feed is turned
    // on.
    auto& hook = demodulators().demodulator(tuner).onPage;
    if (!on) {
      hook = nullptr;
    } else if (tuner == Tuner::A) {
      hook = [this](const std::uint16_t* page, int samples) { orlevo_->FeedPageA(page, samples); };
    } else {
      hook = [this](const std::uint16_t* page, int samples) { orlevo_->FeedPageB(page, samples); };
    }
  }
}

void TForm1::BitBtn4Click() {
  // The button's caption serves as the running state here: with any other text than "STOP" the
  // search doesn't start.
  if (ColorButton1->text() != QLatin1String("STOP")) return;
  memo1->setVisible(true);
  const TunerInfo& a = session().tuner(kTunerA);
  auto log = [this](const std::string& l) { AddLogLine(l); };
  SearchFrequencyRange(session().device(), a.handle, a.typeCode, log);
  // Whatever frequency the search ends on, tuner A returns to the one stored in the entry, and its
  // panel is repainted.
  setFrequency(kTunerA, entry_.stored(EditedTuner::A));
}

QString TForm1::ToggleStyle(bool on) {
  return on ? QStringLiteral("QCheckBox { color: #00FF00; }")
            : QStringLiteral("QCheckBox { color: #808080; }");
}

void TForm1::toggleChange(CheckBox* toggle) {
  bool on = toggle->isChecked();
  toggle->setStyleSheet(ToggleStyle(on));
  if (toggle == sctime) {
    // The window's copy and the frame entry's switch must change together.
    listTimeStamps_ = on;
    frameEntry().switches.timeDisplay = on;
  } else if (toggle == scsync) {
    syncOffset_ = on;
    frameEntry().switches.offset = on;
    setStatus(7, on ? "Waiting for sync packets ..." : "");
  } else if (toggle == sclog) {
    if (on) {
      list().StartLog(clock_);
    } else {
      list().StopLog();
    }
  }
}

// ---- tray -------------------------------------------------------------------

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || closing_) return;
  // The zero timer lets Qt finish the state change before the window is hidden. Several calls can
  // queue up before the first runs, hence the second inTray_ test in minimiseToTray.
  if (isMinimized() && !inTray_) QTimer::singleShot(0, this, &TForm1::minimiseToTray);
  // Without a tray the desktop brings the window back.
  if (!isMinimized() && inTray_ && minimisedForTray_) restoreFromTray();
}

void TForm1::minimiseToTray() {
  if (inTray_) return;
  // Set before hiding or minimising, so that a state change caused by these steps doesn't queue
  // another call.
  inTray_ = true;
  frameEntry().switches.mainVisible = false;
  tray_->add();
  minimisedForTray_ = !ReceiverTray::available();
  if (!minimisedForTray_) {
    hide();
    orlevo_->hide();
  } else {
    // Without a tray the icon cannot be clicked: minimise instead of hiding,
    // so the desktop can still bring the windows back.
    showMinimized();
    // A closed Orlevo window stays closed, since showMinimized would bring it up as an icon.
    if (orlevo_->isVisible()) orlevo_->showMinimized();
  }
}

void TForm1::restoreFromTray() {
  // Cleared before showNormal, whose state change would otherwise make changeEvent call this
  // method again when there is no tray.
  inTray_ = false;
  showNormal();
  frameEntry().switches.mainVisible = true;
  // The button records whether the Orlevo window was open, which the hidden window itself can't
  // tell.
  if (sborlevo->pushedDown()) orlevo_->showNormal();
  tray_->remove();
  raise();
  activateWindow();
}

}  // namespace pellwin
