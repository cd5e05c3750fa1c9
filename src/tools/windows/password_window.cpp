/*
 * Collects the typed entry, the stored password and the lock state into a PasswordEntry and lets
 * CheckPassword decide whether the dialog stays, stores or closes. FormShow runs on each show and
 * decides if the retype field is open; Button1Click reads that state back from the field, so the
 * field itself carries the mode between the two. The OK button and Enter both end in Button1Click.
 */
#include "tools/windows/password_window.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ini_file.h"
#include "tools/core/password_check.h"
#include "tools/core/password_scrambler.h"
#include "tools/windows/tool_windows.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/tool_window_factory.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr const char* kSection = "light";
constexpr const char* kKey = "lock";

}  // namespace

// `flags` is kept by reference and must outlive the window; in return, a change of the lock is
// seen at the next show or press.
Tfopassword::Tfopassword(const QString& objectName, const QString& caption,
                         std::filesystem::path settingsFile, const AppFlags& flags)
    : settingsFile_(std::move(settingsFile)), flags_(flags) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setModal(true);
  Label1 = NewControl<QLabel>(this, "Label1", "Password");
  Label2 = NewControl<QLabel>(this, "Label2", "Retype");
  Edit1 = NewControl<QLineEdit>(this, "Edit1");
  Edit2 = NewControl<QLineEdit>(this, "Edit2");
  for (QLineEdit* edit : {Edit1, Edit2}) edit->setEchoMode(QLineEdit::Password);
  Button1 = NewControl<QPushButton>(this, "Button1", "OK");
  // Enter is handled by the window itself, not by a default button.
  Button1->setAutoDefault(false);
  auto* form = new QFormLayout;
  form->addRow(Label1, Edit1);
  form->addRow(Label2, Edit2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  connect(Button1, &QPushButton::clicked, this, &Tfopassword::Button1Click);
  setRetypeEnabled(false);
}

// Opens the file anew on each call, so the check uses what is stored now, not what was there when
// the window was made.
std::string Tfopassword::storedPassword() const {
  const IniFile ini(settingsFile_);
  return UnscramblePassword(ini.readString(kSection, kKey, ""));
}

void Tfopassword::setRetypeEnabled(bool enabled) {
  Edit2->setEnabled(enabled);
  Label2->setEnabled(enabled);
}

// Both fields are emptied first, so nothing typed at an earlier show is left when the window is
// reused.
void Tfopassword::FormShow() {
  Edit1->clear();
  Edit2->clear();
  setRetypeEnabled(PasswordRetypeEnabled(flags_.unlocked, storedPassword()));
  Edit1->setFocus();
}

void Tfopassword::Button1Click() {
  PasswordEntry entry;
  entry.unlocked = flags_.unlocked;
  entry.retypeEnabled = Edit2->isEnabled();
  entry.stored = storedPassword();
  entry.entry = FromQString(Edit1->text());
  entry.retype = FromQString(Edit2->text());
  // Stay returns with the typed text untouched; the other outcomes leave the switch and reach
  // accept().
  switch (CheckPassword(entry)) {
    case PasswordOutcome::Stay:
      return;
    case PasswordOutcome::Store: {
      IniFile ini(settingsFile_);
      ini.writeString(kSection, kKey, ScramblePassword(entry.entry));
      // A password that could not be stored is not reported as set.
      if (!ini.save()) return;
      break;
    }
    case PasswordOutcome::Ok:
      break;
  }
  accept();
}

void Tfopassword::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void Tfopassword::keyPressEvent(QKeyEvent* event) {
  // Enter stops here and never reaches QDialog, which would look for a default button. Other keys
  // go on, so Escape still rejects the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Button1Click();
  QDialog::keyPressEvent(event);
}

void RegisterPasswordWindow(ToolWindowFactory& factory, const ToolWindowDeps& deps) {
  AppContext* ctx = deps.ctx;
  // The return type is spelled out because the two returns differ in type. The window refers to
  // flags inside the context, so without a context none can be made.
  factory.add("Tfopassword", [ctx](const QString& objectName, const QString& caption)
                                 -> std::unique_ptr<QWidget> {
    if (!ctx) return nullptr;
    return std::make_unique<Tfopassword>(objectName, caption, ctx->appdir / "skarnel.ini", ctx->flags);
  });
}

}  // namespace torvask
