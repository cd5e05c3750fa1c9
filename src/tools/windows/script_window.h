#pragma once
// The script editor: the user writes, loads and saves a panorama script,
// and "Run" checks it (tools/core/script_check.h). A script without errors
// is locked against editing while "Run" stays down; nothing executes it.
// The settings load fills `Memo1` and `Edit1` by name, sets the sliders and
// calls the three invokable handlers.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/unset_links.h"
#include "ui/speed_button.h"

class Dialogs;

namespace torvask {

class ToolWindowFactory;
struct ToolWindowDeps;

struct ScriptWindowEnv {
  Dialogs* dialogs = nullptr;
  // The folder of include files and the dialogs' starting folder.
  std::function<std::filesystem::path()> scriptsFolder;
  // The window was closed: the main window puts its button up.
  std::function<void()> closed;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("ScriptWindowEnv", {{"scriptsFolder", bool(scriptsFolder)},
                                          {"closed", bool(closed)}});
  }
};

class Tfoscript : public QWidget {
  Q_OBJECT
 public:
  Tfoscript(const QString& objectName, const QString& caption, ScriptWindowEnv env);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  QPlainTextEdit* Memo1;  // the script
  QLineEdit* Edit1;       // file name; silver when saved, light red after a change
  QPlainTextEdit* Memo2;  // messages of the last check
  QPlainTextEdit* Memo3;  // hidden: the checked, numbered text
  QPushButton* Button1;   // "Load...."
  QPushButton* Button2;   // "Save..."
  SpeedButton* sbrunscript;
  QSlider* tbexecute;     // seconds, 30..600
  QLabel* lbexecute;
  QSlider* tbrefresh;     // minutes, 10..120, hidden
  QLabel* lbrefresh;

  void Button1Click();
  void Button2Click();
  Q_INVOKABLE void sbrunscriptClick();
  Q_INVOKABLE void tbexecuteChange();
  Q_INVOKABLE void tbrefreshChange();
  void Memo1Change();

  // Edit1 shows unsaved changes.
  bool unsaved() const;
  int executionIntervalSec() const { return executionIntervalSec_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void setFileName(const std::filesystem::path& file);  // Edit1, silver
  std::filesystem::path dialogFolder(const char* property) const;

  ScriptWindowEnv env_;
  std::filesystem::path openFileName_;
  int executionIntervalSec_ = 120;
};

void RegisterScriptEditor(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
