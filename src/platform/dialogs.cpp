/*
 * Names dialog kinds and buttons, picks the button that stands for closing a message box, and
 * answers dialogs from a script instead of showing them. The answer functions queue replies; each
 * dialog call records its request in calls_ and then takes the front reply, so replies must be
 * queued in the order the dialogs will come. A call that does not fit the script goes to
 * onFailure_, and if that returns, the dialog ends as if cancelled.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::Color: return "colour dialog";
  }
  // Reached only by a value that is none of the enumerators; the switch has no default.
  return "dialog";
}

const char* DialogButtonName(DialogButton button) {
  switch (button) {
    case DialogButton::None: return "None";
    case DialogButton::Ok: return "OK";
    case DialogButton::Cancel: return "Cancel";
    case DialogButton::Yes: return "Yes";
    case DialogButton::No: return "No";
    case DialogButton::Abort: return "Abort";
    case DialogButton::Retry: return "Retry";
    case DialogButton::Ignore: return "Ignore";
  }
  return "?";
}

// The order of preference is Cancel, No, Abort, whatever the order in the list: Yes, No, Cancel
// gives Cancel. A lone button such as OK is its own way out, while Yes with Retry, or an empty
// list, gives None.
DialogButton EscapeButton(const std::vector<DialogButton>& buttons) {
  for (DialogButton preferred : {DialogButton::Cancel, DialogButton::No, DialogButton::Abort})
    if (std::find(buttons.begin(), buttons.end(), preferred) != buttons.end()) return preferred;
  if (buttons.size() == 1) return buttons.front();
  return DialogButton::None;
}

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {
  // Without a handler a mismatch ends the process, so onFailure_ can be called unchecked
  // everywhere else.
  if (!onFailure_) {
    onFailure_ = [](const std::string& message) {
      std::fprintf(stderr, "ScriptedDialogs: %s\n", message.c_str());
      std::fflush(stderr);
      std::abort();
    };
  }
}

ScriptedDialogs& ScriptedDialogs::answerMessage(DialogButton button) {
  // Returns the object itself, so that a script can be written as one chain of calls.
  answers_.push_back({DialogKind::MessageBox, button, std::nullopt, std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerOpen(std::optional<fs::path> file) {
  answers_.push_back({DialogKind::OpenFile, DialogButton::None, std::move(file), std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSave(std::optional<fs::path> file) {
  answers_.push_back({DialogKind::SaveFile, DialogButton::None, std::move(file), std::nullopt});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answerColor(std::optional<ColorValue> color) {
  answers_.push_back({DialogKind::Color, DialogButton::None, std::nullopt, color});
  return *this;
}

// Takes the next reply if it is of the wanted kind; what goes into the failure text only.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(DialogKind kind, const std::string& what) {
  if (answers_.empty()) {
    onFailure_(std::string("unexpected ") + DialogKindName(kind) + " (no scripted answer left): " + what);
    return std::nullopt;
  }
  if (answers_.front().kind != kind) {
    onFailure_(std::string("a ") + DialogKindName(kind) + " was shown where the script expects a " +
               DialogKindName(answers_.front().kind) + ": " + what);
    // The reply stays at the front, so a later dialog of its kind can still take it.
    return std::nullopt;
  }
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

DialogButton ScriptedDialogs::messageBox(const MessageBoxRequest& request) {
  Call call;
  call.kind = DialogKind::MessageBox;
  call.message = request;
  // Recorded before the reply is sought, so calls_ also holds the dialogs that fail.
  calls_.push_back(std::move(call));
  const std::string what = "\"" + request.text + "\" (caption \"" + request.caption + "\")";
  const std::optional<Answer> answer = take(DialogKind::MessageBox, what);
  if (!answer) return DialogButton::Cancel;
  const auto& offered = request.buttons;
  // The reply has already left the queue here, so a button that is not offered uses it up, unlike
  // a reply of the wrong kind.
  if (std::find(offered.begin(), offered.end(), answer->button) == offered.end()) {
    onFailure_(std::string("scripted button ") + DialogButtonName(answer->button) +
               " is not offered by " + what);
    return DialogButton::Cancel;
  }
  return answer->button;
}

std::optional<fs::path> ScriptedDialogs::fileAnswer(DialogKind kind, const FileDialogRequest& request) {
  Call call;
  call.kind = kind;
  call.file = request;
  calls_.push_back(std::move(call));
  const std::optional<Answer> answer = take(kind, "\"" + request.title + "\" filter \"" + request.filter + "\"");
  if (!answer) return std::nullopt;
  // An empty result is either a scripted cancel or a failure whose handler returned; the caller
  // cannot tell them apart.
  return answer->file;
}

std::optional<fs::path> ScriptedDialogs::openFile(const FileDialogRequest& request) {
  return fileAnswer(DialogKind::OpenFile, request);
}

std::optional<fs::path> ScriptedDialogs::saveFile(const FileDialogRequest& request) {
  return fileAnswer(DialogKind::SaveFile, request);
}

std::optional<ColorValue> ScriptedDialogs::chooseColor(ColorValue initial) {
  Call call;
  call.kind = DialogKind::Color;
  call.initialColor = initial;
  calls_.push_back(std::move(call));
  const std::optional<Answer> answer = take(DialogKind::Color, "initial colour " + std::to_string(initial));
  if (!answer) return std::nullopt;
  return answer->color;
}
