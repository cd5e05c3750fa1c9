// The display-lock password window over a settings file in a temporary
// folder: setting a first password, checking a stored one, Enter as OK.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"
#include "tools/core/password_scrambler.h"
#include "tools/windows/password_window.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Drives the password window against a real settings file and judges it by its dialog result, its
// visibility and what the file holds afterwards. The fixture owns a temporary folder that lives
// for one test, the file's path and the flags handed to the window. The file and the flags are put
// in place before a window is built over them, and the file is then read back from disk rather
// than from the window.
class PasswordWindowTest : public ::testing::Test {
 protected:
  PasswordWindowTest() : dir(MakeTempFolder("password-window")), file(dir / "skarnel.ini") {}
  ~PasswordWindowTest() override { fs::remove_all(dir); }

  // An empty password writes no lock entry at all, which stands for a file where none was ever
  // set. The "other" entry is a witness: it must survive whatever the window writes.
  void Store(const std::string& password) {
    IniFile ini(file);
    ini.writeString("other", "key", "kept");
    if (!password.empty()) ini.writeString("light", "lock", ScramblePassword(password));
    ASSERT_TRUE(ini.save());
  }
  // Opens the file anew on each call, so it sees what the window has saved; a missing entry reads
  // as an empty string.
  std::string Stored() const { return IniFile(file).readString("light", "lock", ""); }

  // dir has to stay declared ahead of file, since members are initialised in declaration order and
  // file is built from dir.
  fs::path dir, file;
  AppFlags flags;
};

TEST_F(PasswordWindowTest, SetsOrChecksThePassword) {
  struct Case {
    const char* what;
    bool unlocked;
    std::string stored, entry, retype;
    bool retypeOpen, accepted;
    std::string storedAfter;  // unscrambled
  } cases[] = {
      {"set a first password", true, "", "Secret", "Secret", true, true, "Secret"},
      {"two different entries", true, "", "Secret", "secret", true, false, ""},
      {"check: right", true, "Secret", "Secret", "", false, true, "Secret"},
      {"check: case differs", true, "Secret", "secret", "", false, false, "Secret"},
      {"locked, right", false, "Secret", "Secret", "", false, true, "Secret"},
      {"locked, wrong", false, "Secret", "", "", false, false, "Secret"},
      {"locked, no password stored: empty entry", false, "", "", "", false, true, ""},
      {"locked, no password stored: any other entry", false, "", "x", "", false, false, ""},
  };
  for (const Case& c : cases) {
    // Store writes no lock for an empty password, so the lock of an earlier row must not be left
    // in the file.
    fs::remove(file);
    Store(c.stored);
    flags.unlocked = c.unlocked;
    Tfopassword window(window_names::kPassword, "Enter password", file, flags);
    window.Edit1->setText("left over");
    window.show();
    EXPECT_TRUE(window.Edit1->text().isEmpty()) << c.what << ": showing clears the entries";
    EXPECT_EQ(window.Edit2->isEnabled(), c.retypeOpen) << c.what;
    window.Edit1->setText(QString::fromStdString(c.entry));
    window.Edit2->setText(QString::fromStdString(c.retype));
    window.Button1->click();
    EXPECT_EQ(window.result() == QDialog::Accepted, c.accepted) << c.what;
    // A QDialog's result is Rejected from the start, so only the visibility shows that a refused
    // entry keeps the window open for another try.
    EXPECT_EQ(window.isVisible(), !c.accepted) << c.what;
    EXPECT_EQ(UnscramblePassword(Stored()), c.storedAfter) << c.what;
    EXPECT_EQ(IniFile(file).readString("other", "key", ""), "kept") << c.what;
  }
  EXPECT_NE(Stored(), "Secret") << "the file holds the scrambled form";
}

// A settings file written by an earlier run: the stored form is fixed, so a
// lock set then still opens with its password, and a new one is written alike.
TEST_F(PasswordWindowTest, StoredFormOfEarlierRunsOpensTheLock) {
  {
    IniFile ini(file);
    ini.writeString("light", "lock", "CT85KD8u");  // "Secret"
    ASSERT_TRUE(ini.save());
  }
  flags.unlocked = false;
  for (const auto& [entry, accepted] : {std::pair{"secret", false}, std::pair{"Secret", true}}) {
    Tfopassword window(window_names::kPassword, "Enter password", file, flags);
    window.show();
    window.Edit1->setText(entry);
    window.Button1->click();
    EXPECT_EQ(window.result() == QDialog::Accepted, accepted) << entry;
  }

  fs::remove(file);
  flags.unlocked = true;
  Tfopassword window(window_names::kPassword, "Enter password", file, flags);
  window.show();
  window.Edit1->setText("Secret");
  window.Edit2->setText("Secret");
  window.Button1->click();
  ASSERT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(), "CT85KD8u");
}

// The flags keep their defaults here: the right password is accepted both locked and unlocked.
TEST_F(PasswordWindowTest, EnterIsOk) {
  Store("Secret");
  Tfopassword window(window_names::kPassword, "Enter password", file, flags);
  window.show();
  window.Edit1->setText("Secret");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers at once, so the result can be read on the next line.
  QApplication::sendEvent(&window, &enter);
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
