/*
 * Runs the settings engine on the program's windows and carries its results to and from the
 * shell's context. The constructor only fills services_ with pointers; named() builds the engine,
 * the combo view and the named configurations on first use, because they need the main window and
 * the program folder. A load copies the globals into the context and then runs the after-load
 * callback, while a save first takes the session number back from the context. The combo view is
 * how the named configurations reach the combo box, the radar timers and the weather buttons.
 */
#include "traffic/shell/settings_shell.h"

#include <QTimer>
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/dialogs.h"
#include "traffic/settings/settings_rows.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

// Ignores case, so "alpha" sorts before "Beta"; a plain byte compare would put the capital B (66)
// before the small a (97).
bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values other than EOF, so a char above 127 must become
    // unsigned first.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string QtConfigComboView::configText() { return FromQString(combo_->currentText()); }

void QtConfigComboView::setConfigText(const std::string& text) {
  // MatchFixedString compares whole texts without regard to case, so "default" selects an item
  // "Default".
  const int index = combo_->findText(ToQString(text), Qt::MatchFixedString);
  if (index >= 0) combo_->setCurrentIndex(index);
  // Set after the index, since selecting an item puts that item's own spelling in the edit field.
  // Text that matches no item is still shown.
  combo_->setEditText(ToQString(text));
}

std::vector<std::string> QtConfigComboView::configItems() {
  std::vector<std::string> items;
  for (int i = 0; i < combo_->count(); ++i) items.push_back(FromQString(combo_->itemText(i)));
  return items;
}

void QtConfigComboView::setConfigItems(const std::vector<std::string>& items) {
  std::vector<std::string> sorted = items;
  std::sort(sorted.begin(), sorted.end(), LessNoCase);
  // Clearing the combo drops its text, and filling an empty one can select the first item, so the
  // text is kept here and put back last.
  const QString text = combo_->currentText();
  combo_->clear();
  for (const std::string& item : sorted) combo_->addItem(ToQString(item));
  combo_->setEditText(text);
}

void QtConfigComboView::restoreTopMost() {
  // shell_ is null when the main window is not a ShellView; named() gets it by a dynamic_cast.
  if (shell_) shell_->restoreTopMost();
}

void QtConfigComboView::setRadarTimersEnabled(bool enabled) {
  for (const char* name : {settings_rows::kRadar1, settings_rows::kRadar2}) {
    // Only a direct child counts, so a Timer1 deeper in the window is not taken by mistake.
    QWidget* window = controls_.window(name);
    auto* timer = window->findChild<QTimer*>("Timer1", Qt::FindDirectChildrenOnly);
    // Only a stand-in for a radar window that does not exist has no view timer.
    if (!timer && !window->property(kAcceptsStandIns).toBool())
      throw std::logic_error(std::string("no control ") + name + ".Timer1");
    if (!timer) continue;
    // start() keeps the interval the timer already has, and begins it anew if the timer is
    // running.
    if (enabled) timer->start();
    else timer->stop();
  }
}

// Each radar window is decided by its own cbmetauto box, so one may reload while the other is left
// alone.
void QtConfigComboView::reloadAutoWeather() {
  for (const char* name : {settings_rows::kRadar1, settings_rows::kRadar2})
    if (controls_.get(settings_rows::Check(name, radar_control::cbmetauto)).b) controls_.invoke(name, "SpeedButton4Click");
}

void QtConfigComboView::processMessages() { controls_.processMessages(); }

// services_ holds addresses of this object's own members, so the object must stay where it was
// made. The context and dialogs in deps are used by later calls and must outlive it.
SettingsShell::SettingsShell(const SettingsShellDeps& deps)
    : deps_(deps), secret_(deps.keyFile) {
  locale_.decimalSeparator = deps.decimalSeparator;
  services_.controls = &controls_;
  services_.globals = &globals_;
  services_.locale = &locale_;
  services_.clock = deps.clock;
  services_.registry = deps.registry;
  if (deps.colourTables) {
    colours_ = std::make_unique<TableSettingsColours>(*deps.colourTables, controls_);
    services_.colours = colours_.get();
  }
  services_.secret = &secret_;
}

// named_ is set last and marks the building as done, so if a step throws, the next call starts
// again from the top.
NamedConfigs& SettingsShell::named() {
  if (named_) return *named_;
  // Taken at the first call, so the context must hold its folder and build text by then.
  services_.appdir = deps_.ctx->appdir;
  services_.buildtext = deps_.ctx->buildtext;
  engine_ = std::make_unique<SettingsEngine>(services_);
  QWidget* main = controls_.window(settings_rows::kMain);
  // A stand-in main window (the settings' own tests) gets a hidden combo.
  auto* combo = ControlOfWindow<QComboBox>(*main, "cbconfig");
  if (!combo) {
    combo = new QComboBox(main);
    combo->setObjectName("cbconfig");
    combo->setEditable(true);
    combo->hide();
  }
  view_ = std::make_unique<QtConfigComboView>(combo, dynamic_cast<ShellView*>(main), controls_);
  named_ = std::make_unique<NamedConfigs>(*engine_, *view_, *deps_.dialogs, deps_.ctx->appdir,
                                          deps_.ctx->flags.settingsbusy);
  return *named_;
}

SettingsEngine& SettingsShell::engine() {
  // Called for its side effect: it makes engine_ if that has not happened yet.
  named();
  return *engine_;
}

void SettingsShell::toContext() {
  AppContext& ctx = *deps_.ctx;
  ctx.timeserver = globals_.timeserver;
  ctx.sqldir = globals_.sqldir;
  ctx.sqldb = globals_.sqldb;
  ctx.sessionnumber = globals_.sessionnumber;
  // Only 1 turns pictures on; 0, 2 or -1 all give false.
  ctx.pictureenable = globals_.pictureenable == 1;
}

// Only the session number comes back; the other values toContext() copies out stay as globals_ has
// them.
void SettingsShell::fromContext() { globals_.sessionnumber = deps_.ctx->sessionnumber; }

void SettingsShell::chooseAndLoad() {
  named().chooseAndLoad();
  toContext();
  // Runs after toContext(), so the callback already finds the loaded values in the context.
  if (afterLoad_) afterLoad_();
}

void SettingsShell::save(const std::filesystem::path& file) {
  fromContext();
  // A busy engine skips the save without a message; only a save that was tried and failed reaches
  // the dialog below.
  if (engine().busy() || engine().SaveSettings(file)) return;
  MessageBoxRequest request;
  request.text = "Settings could not be saved.";
  request.caption = file.filename().string();
  request.icon = DialogIcon::Error;
  deps_.dialogs->messageBox(request);
}

void SettingsShell::saveNamedConfiguration() {
  fromContext();
  named().save(false);
}

void SettingsShell::saveSbsConfig(const std::filesystem::path& file) {
  // Without a saver no file is written and no error is raised; unsetLinks() is what reveals it.
  if (sbsSaver_) sbsSaver_(file);
}

void SettingsShell::loadButton() {
  // A load that returns false leaves the context as it was and does not run the callback.
  if (!named().load()) return;
  toContext();
  if (afterLoad_) afterLoad_();
}

void SettingsShell::saveButton() {
  fromContext();
  named().save(true);
}

std::vector<std::string> SettingsShell::unsetLinks() const {
  std::vector<std::string> unset;
  if (!sbsSaver_) unset.emplace_back("SettingsShell::setSbsConfigSaver");
  if (!afterLoad_) unset.emplace_back("SettingsShell::setAfterLoad");
  return unset;
}

}  // namespace torvask
