#pragma once
// The modal dialogs the windows use (message boxes, open and save file
// dialogs, the colour dialog), behind one interface. The programs use the Qt
// implementation (ui/qt_dialogs.h); tests use ScriptedDialogs, which answers
// from a script and never shows a window, so no test waits on a dialog.
//
// Texts are Windows-1252 bytes; file names are UTF-8 paths.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class DialogButton { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };
enum class DialogIcon { None, Information, Warning, Error, Question };
enum class DialogKind { MessageBox, OpenFile, SaveFile, Color };

// A colour as the windows keep it: red + 256 * green + 65536 * blue.
using ColorValue = std::uint32_t;

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  DialogIcon icon = DialogIcon::None;
  std::vector<DialogButton> buttons{DialogButton::Ok};  // in the order shown
};

struct FileDialogRequest {
  std::string title;                    // empty: the dialog's own title
  std::string filter;                   // "Description|*.a;*.b|Other|*.*"
  std::filesystem::path initialFolder;  // empty: the current folder
  std::filesystem::path fileName;       // proposed name
  std::string defaultExtension;         // without ".", added to a name without one
  bool confirmOverwrite = false;        // save dialog: ask before replacing a file
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The button pressed. Closing the box without a button (Escape, the
  // window's close button) counts as EscapeButton(buttons).
  virtual DialogButton messageBox(const MessageBoxRequest& request) = 0;
  // The chosen file; empty when the user cancels.
  virtual std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) = 0;
  // The chosen colour; empty when the user cancels.
  virtual std::optional<ColorValue> chooseColor(ColorValue initial) = 0;
};

// What closing a box without a button gives: Cancel when offered, else No,
// else Abort, else the only button of a one-button box; None otherwise.
DialogButton EscapeButton(const std::vector<DialogButton>& buttons);

// A Dialogs that answers from a queue of scripted answers, in call order, and
// records every call. A call with no answer left, an answer of the wrong kind
// or a button the box does not offer is a fault of the code under test: the
// failure handler is called (the default prints the fault and aborts the
// process, so the test fails loudly) and the call is answered as cancelled.
class ScriptedDialogs : public Dialogs {
 public:
  using FailureHandler = std::function<void(const std::string& message)>;

  struct Call {
    DialogKind kind = DialogKind::MessageBox;
    MessageBoxRequest message;  // for MessageBox
    FileDialogRequest file;     // for OpenFile and SaveFile
    ColorValue initialColor = 0;  // for Color
  };

  explicit ScriptedDialogs(FailureHandler onFailure = {});

  ScriptedDialogs& answerMessage(DialogButton button);
  ScriptedDialogs& answerOpen(std::optional<std::filesystem::path> file);
  ScriptedDialogs& answerSave(std::optional<std::filesystem::path> file);
  ScriptedDialogs& answerColor(std::optional<ColorValue> color);

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t pendingAnswers() const { return answers_.size(); }

  DialogButton messageBox(const MessageBoxRequest& request) override;
  std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
  std::optional<ColorValue> chooseColor(ColorValue initial) override;

 private:
  struct Answer {
    DialogKind kind;
    DialogButton button = DialogButton::None;
    std::optional<std::filesystem::path> file;
    std::optional<ColorValue> color;
  };
  // The next answer when it is of the asked kind; reports the fault otherwise.
  std::optional<Answer> take(DialogKind kind, const std::string& what);
  std::optional<std::filesystem::path> fileAnswer(DialogKind kind, const FileDialogRequest& request);

  FailureHandler onFailure_;
  std::deque<Answer> answers_;
  std::vector<Call> calls_;
};

// Short name of a dialog kind or button, for fault messages and test output.
const char* DialogKindName(DialogKind kind);
const char* DialogButtonName(DialogButton button);
