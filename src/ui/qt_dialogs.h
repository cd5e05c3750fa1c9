#pragma once
// The programs' dialogs with Qt: QMessageBox, QFileDialog and QColorDialog,
// shown modally over the parent window. The builders below make each dialog
// without showing it, so tests check them without ever waiting on one.
#include <QColor>
#include <QString>
#include <memory>
#include <ostream>

#include "platform/dialogs.h"

class QFileDialog;
class QMessageBox;
class QWidget;

class QtDialogs : public Dialogs {
 public:
  // parent: the window the dialogs are centred on; may be null.
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  // From now on nobody is there to answer (the program ends on a signal):
  // no dialog is shown, each message box is written to `log` as one line and
  // answered as if closed without a button, file and colour dialogs as
  // cancelled.
  void answerUnattended(std::ostream& log) { unattendedLog_ = &log; }

  DialogButton messageBox(const MessageBoxRequest& request) override;
  std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;
  std::optional<ColorValue> chooseColor(ColorValue initial) override;

 private:
  std::optional<std::filesystem::path> runFileDialog(const FileDialogRequest& request, bool save);

  QWidget* parent_;
  std::ostream* unattendedLog_ = nullptr;
};

// "Text files|*.txt;*.log|All|*.*" -> "Text files (*.txt *.log);;All (*.*)".
// A description that already ends in its masks in brackets is kept as it is.
QString ToQtFileFilter(std::string_view filter);

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request, QWidget* parent);
// The button of a finished box (QMessageBox::clickedButton / result).
DialogButton ButtonOfMessageBox(const QMessageBox& box, const MessageBoxRequest& request);
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent);

QColor ToQColor(ColorValue value);
ColorValue FromQColor(const QColor& color);
