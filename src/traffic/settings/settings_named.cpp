/*
 * Keeps whole settings files under names typed or picked in the configuration box. At start-up
 * chooseAndLoad picks between the last named file and the main one. Saving and loading on request
 * both give up while the engine is busy, check the name, ask the user where needed, and hold the
 * caller's settingsbusy flag during the engine's work.
 */
#include "traffic/settings/settings_named.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/text_helpers.h"
#include "traffic/settings/settings_engine.h"

namespace torvask {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

DialogButton Ask(Dialogs& dialogs, const std::string& text, const std::string& caption,
                 std::vector<DialogButton> buttons, DialogIcon icon = DialogIcon::Question) {
  MessageBoxRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  request.buttons = std::move(buttons);
  return dialogs.messageBox(request);
}

}  // namespace

// The name is joined to the folder path, so anything that could lead out of it is refused. "a.b"
// passes, while "a..b" does not.
bool ValidConfigName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& fileName) {
  std::error_code ec;
  const std::filesystem::path exact = folder / fileName;
  // The exact spelling wins if several files differ only in case. Otherwise the first match in
  // directory order is taken, and that order is not defined.
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  const std::string wanted = Lower(fileName);
  // The error-code forms make a missing or unreadable folder end as "no match" instead of an
  // exception.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Lower(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

NamedConfigs::NamedConfigs(SettingsEngine& engine, ConfigComboView& view, Dialogs& dialogs,
                           std::filesystem::path appdir, bool& settingsbusy)
    : engine_(engine), view_(view), dialogs_(dialogs), appdir_(std::move(appdir)),
      settingsbusy_(settingsbusy) {}

std::vector<std::string> NamedConfigs::listNames() const {
  std::vector<std::string> names = ConfigListNames(folder(), "*.ini");
  names.push_back(named_config_text::kMainName);  // stands for skarnel.ini itself
  return names;
}

std::filesystem::path NamedConfigs::chooseAndLoad() {
  // The list has to be filled first, because the remembered name is checked against the items read
  // back from the view.
  view_.setConfigItems(listNames());
  view_.setConfigText(named_config_text::kMainName);
  const std::string name = IniFile(mainFile()).readString("LastIniFile", "filename", "");
  std::filesystem::path file = mainFile();
  const auto items = view_.configItems();
  const bool listed = std::any_of(items.begin(), items.end(),
                                  [&](const std::string& item) { return Lower(item) == Lower(name); });
  // A name that is not listed, not valid or without a file leaves `file` at the main settings
  // file, so some file is handed to the engine in each case.
  if (listed && ValidConfigName(name)) {
    if (auto named = FindFileNoCase(folder(), name + ".ini")) {
      file = *named;
      view_.setConfigText(name);
    }
  }
  engine_.LoadSettings(file);
  return file;
}

bool NamedConfigs::save(bool byButton) {
  if (engine_.busy()) return false;  // a load is running
  const std::string name = view_.configText();
  // The comparison lowers only the typed name, so it depends on kMainName being written in small
  // letters.
  if (name.empty() || Lower(name) == named_config_text::kMainName) return false;
  if (!ValidConfigName(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder(), ec);
  const std::string caption = name + ".ini";
  // An existing file keeps its spelling: saving as "Home" when "home.ini" exists overwrites that
  // file instead of adding a second one.
  const auto existing = FindFileNoCase(folder(), caption);
  if (byButton && existing &&
      Ask(dialogs_, named_config_text::kOverwrite, caption, {DialogButton::Yes, DialogButton::No}) !=
          DialogButton::Yes) {
    view_.restoreTopMost();
    return false;
  }
  view_.restoreTopMost();
  const bool wasBusy = settingsbusy_;  // the shut-down keeps it set
  settingsbusy_ = true;
  const bool saved = engine_.SaveSettings(existing ? *existing : folder() / caption);
  if (byButton) {
    view_.setConfigItems(listNames());
    // Refilling replaces the list, so the name is put back into the box afterwards.
    view_.setConfigText(name);
  }
  settingsbusy_ = wasBusy;
  if (!saved) Ask(dialogs_, named_config_text::kSaveFailed, caption, {DialogButton::Ok}, DialogIcon::Error);
  return saved;
}

bool NamedConfigs::load() {
  if (engine_.busy()) return false;  // a load is running
  const std::string name = view_.configText();
  if (name.empty()) return false;
  const std::string caption = name + ".ini";
  // Stays empty for an invalid name too, so that case ends in the same "not found" message as a
  // missing file.
  std::optional<std::filesystem::path> file;
  if (Lower(name) == named_config_text::kMainName) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(mainFile(), ec)) file = mainFile();
  } else if (ValidConfigName(name)) {
    file = FindFileNoCase(folder(), caption);
  }
  if (!file) {
    Ask(dialogs_, named_config_text::kNotFound, caption, {DialogButton::Ok});
    view_.restoreTopMost();
    return false;
  }
  if (Ask(dialogs_, named_config_text::kLoadQuestion, caption, {DialogButton::Yes, DialogButton::No}) !=
      DialogButton::Yes) {
    view_.restoreTopMost();
    return false;
  }
  view_.restoreTopMost();
  const bool wasBusy = settingsbusy_;
  settingsbusy_ = true;
  // The radar timers stand still while the settings change and start again even if the load fails,
  // since there is no return in between.
  view_.setRadarTimersEnabled(false);
  const bool loaded = engine_.LoadSettings(*file);
  view_.reloadAutoWeather();
  view_.setRadarTimersEnabled(true);
  // Waiting messages are handled before the flag is put back, so their handlers still see
  // settingsbusy set.
  view_.processMessages();
  settingsbusy_ = wasBusy;
  return loaded;
}

}  // namespace torvask
