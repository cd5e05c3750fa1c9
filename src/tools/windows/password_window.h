#pragma once
// The display-lock password window: shown modally by a radar window while
// the lock is closed. With the lock open and no password stored it sets a
// password (typed twice); otherwise it checks the entry against the stored
// one. The password is kept in [light] `lock` of skarnel.ini, scrambled, which
// only hides it from a glance at the file.
#include <QDialog>
#include <filesystem>

class QLabel;
class QLineEdit;
class QPushButton;

namespace torvask {

struct AppFlags;

class Tfopassword : public QDialog {
  Q_OBJECT
 public:
  // `settingsFile`: skarnel.ini; `flags`: its `unlocked`.
  Tfopassword(const QString& objectName, const QString& caption, std::filesystem::path settingsFile,
              const AppFlags& flags);

  QLabel *Label1, *Label2;
  QLineEdit* Edit1;  // "Password"
  QLineEdit* Edit2;  // "Retype", open only to set a first password
  QPushButton* Button1;  // "OK"

  void FormShow();
  // Closes with OK when the entry matches, or after storing a new password;
  // else the window stays as it is.
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string storedPassword() const;
  void setRetypeEnabled(bool enabled);

  std::filesystem::path settingsFile_;
  const AppFlags& flags_;
};

struct ToolWindowDeps;
class ToolWindowFactory;

// Makes the factory build Tfopassword over the program's skarnel.ini.
void RegisterPasswordWindow(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
