/*
 * Translates the programs' dialog requests into Qt dialogs and the users' answers back into the
 * programs' own types. QtDialogs runs each dialog in three steps: a builder or converter prepares
 * it, it runs modally over parent_, and the result is converted back. Once unattendedLog_ is set,
 * each public call returns before any Qt dialog is made. File dialogs share runFileDialog, which
 * differs between opening and saving only by its save flag.
 */
#include "ui/qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "platform/cp1252.h"
#include "ui/qt_text.h"

namespace {

struct ButtonRow {
  DialogButton button;
  QMessageBox::StandardButton qt;
};

// Read in both directions by ToQt and FromQt, so each button and each Qt value may stand here only
// once. A button without a row turns into NoButton on the way out.
constexpr std::array<ButtonRow, 7> kButtons{{
    {DialogButton::Ok, QMessageBox::Ok},
    {DialogButton::Cancel, QMessageBox::Cancel},
    {DialogButton::Yes, QMessageBox::Yes},
    {DialogButton::No, QMessageBox::No},
    {DialogButton::Abort, QMessageBox::Abort},
    {DialogButton::Retry, QMessageBox::Retry},
    {DialogButton::Ignore, QMessageBox::Ignore},
}};

QMessageBox::StandardButton ToQt(DialogButton button) {
  for (const ButtonRow& row : kButtons)
    if (row.button == button) return row.qt;
  return QMessageBox::NoButton;
}

DialogButton FromQt(QMessageBox::StandardButton qt) {
  for (const ButtonRow& row : kButtons)
    if (row.qt == qt) return row.button;
  // Also the result for NoButton, which has no row; ButtonOfMessageBox relies on it to fall back
  // to the escape button.
  return DialogButton::None;
}

QMessageBox::Icon ToQt(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::None: return QMessageBox::NoIcon;
    case DialogIcon::Information: return QMessageBox::Information;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Error: return QMessageBox::Critical;
    case DialogIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

// Walks the parts in pairs of description and masks. A last part without a partner is dropped, so
// a text without "|" gives an empty filter.
QString ToQtFileFilter(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Masks may be written with spaces after the semicolon: "*.txt; *.log" becomes "*.txt *.log".
    for (QString& mask : masks) mask = mask.trimmed();
    const QString maskList = masks.join(QLatin1Char(' '));
    const QString bracketed = QStringLiteral("(") + maskList + QStringLiteral(")");
    // "Text (*.txt)" with the mask "*.txt" already ends in "(*.txt)" and stays; "Text" becomes
    // "Text (*.txt)".
    filters << (description.endsWith(bracketed) ? description : description + QLatin1Char(' ') + bracketed);
  }
  return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(ToQString(request.caption));
  box->setText(ToQString(request.text));
  // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box->setTextFormat(Qt::PlainText);
  box->setIcon(ToQt(request.icon));
  QMessageBox::StandardButtons buttons;
  for (DialogButton b : request.buttons) buttons |= ToQt(b);
  box->setStandardButtons(buttons);
  // The first requested button is the default. The standard buttons must be set before this, as Qt
  // looks the button up among those in the box.
  if (!request.buttons.empty()) box->setDefaultButton(ToQt(request.buttons.front()));
  const DialogButton escape = EscapeButton(request.buttons);
  if (escape != DialogButton::None) box->setEscapeButton(ToQt(escape));
  return box;
}

// Call it after the box has run and while it still exists. With no clicked button, or one that has
// no DialogButton, the answer is the request's escape button.
DialogButton ButtonOfMessageBox(const QMessageBox& box, const MessageBoxRequest& request) {
  if (QAbstractButton* clicked = box.clickedButton()) {
    const DialogButton button = FromQt(box.standardButton(clicked));
    if (button != DialogButton::None) return button;
  }
  return EscapeButton(request.buttons);
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save, QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  if (!request.title.empty()) dialog->setWindowTitle(ToQString(request.title));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening insists on an existing file.
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QString filter = ToQtFileFilter(request.filter);
  if (!filter.isEmpty()) dialog->setNameFilter(filter);
  if (!request.initialFolder.empty()) dialog->setDirectory(PathToQString(request.initialFolder));
  if (!request.defaultExtension.empty()) dialog->setDefaultSuffix(ToQString(request.defaultExtension));
  // Qt asks before replacing a file unless told not to; the request decides.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !(save && request.confirmOverwrite));
  // Comes after setDirectory, because a name without a folder is taken relative to the dialog's
  // current directory.
  if (!request.fileName.empty()) dialog->selectFile(PathToQString(request.fileName));
  return dialog;
}

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
// Bits above the 24th are ignored.
QColor ToQColor(ColorValue value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

ColorValue FromQColor(const QColor& color) {
  // The colour may be held in another model such as HSV, so it is converted before its parts are
  // read. Alpha is dropped.
  const QColor rgb = color.toRgb();
  return static_cast<ColorValue>(rgb.red()) | (static_cast<ColorValue>(rgb.green()) << 8) |
         (static_cast<ColorValue>(rgb.blue()) << 16);
}

DialogButton QtDialogs::messageBox(const MessageBoxRequest& request) {
  // std::endl flushes, so the line is handed on before the caller continues.
  if (unattendedLog_) {
    *unattendedLog_ << Cp1252ToUtf8(request.caption) << ": " << Cp1252ToUtf8(request.text) << std::endl;
    return EscapeButton(request.buttons);
  }
  std::unique_ptr<QMessageBox> box = MakeMessageBox(request, parent_);
  box->exec();
  return ButtonOfMessageBox(*box, request);
}

std::optional<std::filesystem::path> QtDialogs::runFileDialog(const FileDialogRequest& request, bool save) {
  if (unattendedLog_) return std::nullopt;
  std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, save, parent_);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  // An accepted dialog without a file counts as cancelled, which also keeps front() off an empty
  // list.
  if (files.isEmpty()) return std::nullopt;
  return PathFromQString(files.front());
}

std::optional<std::filesystem::path> QtDialogs::openFile(const FileDialogRequest& request) {
  return runFileDialog(request, false);
}

std::optional<std::filesystem::path> QtDialogs::saveFile(const FileDialogRequest& request) {
  return runFileDialog(request, true);
}

std::optional<ColorValue> QtDialogs::chooseColor(ColorValue initial) {
  if (unattendedLog_) return std::nullopt;
  const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent_);
  // QColorDialog reports a cancelled choice as an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}
