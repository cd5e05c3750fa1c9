// The script editor: load, save and "Run" with its lock, with scripted
// dialogs.
#include "tools/windows/script_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Works the script editor through its buttons and handlers, with dialogs that answer from a queue.
// A test queues the answer first, then triggers the action, and afterwards looks at the recorded
// requests, the window's fields or the files in a temporary folder. The window reaches back into
// the fixture through a dialogs pointer and callbacks, so it is built after them and destroyed
// while they still exist.
class ScriptWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("script-window");
    ScriptWindowEnv env;
    env.dialogs = &dialogs_;
    env.scriptsFolder = [this] { return folder_; };
    env.closed = [this] { ++closed_; };
    window_ = std::make_unique<Tfoscript>("foscript", "Skarnel Veldmar Script", env);
  }
  void TearDown() override {
    // The window goes first, while the folder and the members its callbacks use are still there.
    window_.reset();
    fs::remove_all(folder_);
  }

  std::string read(const fs::path& file) {
    std::string data;
    ReadWholeFile(file, data);
    return data;
  }
  // Binary mode keeps "\r\n" byte for byte, and the temporary stream closes at the end of the
  // statement, so the text is on disk before the window loads it.
  void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  QString messages() const { return window_->Memo2->toPlainText(); }
  // The handler goes by the button's state: down starts a run, up releases the lock. The state is
  // therefore set before the call.
  void run() {
    window_->sbrunscript->setPushedDown(true);
    window_->sbrunscriptClick();
  }

  fs::path folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<Tfoscript> window_;
  int closed_ = 0;
};

}  // namespace

TEST_F(ScriptWindowTest, LoadShowsTheFileAndMarksItSaved) {
  write(folder_ / "night.gsc", "ONNOPOS\r\nDOCHIME\r\n");
  dialogs_.answerOpen(folder_ / "night.gsc");
  window_->Button1Click();
  const auto& request = dialogs_.calls().at(0).file;
  EXPECT_EQ(request.title, "Open Skarnel Script File");
  EXPECT_EQ(request.defaultExtension, "gsc");
  EXPECT_EQ(request.initialFolder, folder_);
  EXPECT_EQ(window_->Memo1->toPlainText(), "ONNOPOS\nDOCHIME\n");
  EXPECT_EQ(window_->Edit1->text(), "night.gsc");
  EXPECT_FALSE(window_->unsaved());
  window_->Memo1->appendPlainText("DOALERT");
  EXPECT_TRUE(window_->unsaved());

  // No such file was written, so this load fails.
  dialogs_.answerOpen(folder_ / "gone.gsc");
  window_->Button1Click();
  EXPECT_EQ(window_->Edit1->text(), "") << "a failed load empties the name";
  EXPECT_FALSE(window_->unsaved());
}

TEST_F(ScriptWindowTest, SaveAsksBeforeOverwritingAndWritesTheText) {
  window_->setProperty("SaveDialog1.InitialDir", QString::fromStdString(folder_.string()));
  window_->Memo1->setPlainText("ONNOPOS\nDOCHIME");
  dialogs_.answerSave(folder_ / "out.gsc");
  window_->Button2Click();
  const auto& request = dialogs_.calls().at(0).file;
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_EQ(request.title, "Save Skarnel Script File");
  // Each line break becomes CR LF and none is added after the last line: 15 characters in the
  // editor give 16 bytes.
  EXPECT_EQ(read(folder_ / "out.gsc"), "ONNOPOS\r\nDOCHIME");
  EXPECT_EQ(window_->Edit1->text(), "out.gsc");
  EXPECT_FALSE(window_->unsaved());

  // A folder that already has the chosen name makes the write fail.
  fs::create_directories(folder_ / "folder.gsc");
  dialogs_.answerSave(folder_ / "folder.gsc");
  window_->Button2Click();
  EXPECT_EQ(window_->Edit1->text(), "") << "a failed save empties the name";
}

TEST_F(ScriptWindowTest, RunLocksACleanScriptAndReleasesOnError) {
  window_->Memo1->setPlainText("onflight BAW1 doalert");
  dialogs_.answerSave(folder_ / "run.gsc");  // unsaved changes are saved first
  window_->tbexecute->setValue(300);
  run();
  // Nothing left in the queue proves that the run did ask where to save.
  EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
  EXPECT_EQ(messages(), "No errors.");
  EXPECT_TRUE(window_->sbrunscript->pushedDown());
  EXPECT_TRUE(window_->Memo1->isReadOnly());
  EXPECT_EQ(window_->Memo3->toPlainText(), " 010 onflight BAW1 doalert");
  EXPECT_EQ(window_->executionIntervalSec(), 300);
  EXPECT_EQ(window_->lbexecute->text(), "300");

  window_->sbrunscript->setPushedDown(false);
  window_->sbrunscriptClick();
  EXPECT_FALSE(window_->Memo1->isReadOnly());

  window_->Memo1->setPlainText("DOMAIL \"x\"");
  dialogs_.answerSave(std::nullopt);  // the user declines the save: checked all the same
  run();
  // The message quotes the whole source line, inner quotes included, ahead of the error.
  EXPECT_EQ(messages(), "\"DOMAIL \"x\"\"\nE200 Argument missing in line 010");
  EXPECT_FALSE(window_->sbrunscript->pushedDown());
  EXPECT_FALSE(window_->Memo1->isReadOnly());
}

TEST_F(ScriptWindowTest, EmptyScriptDoesNotRun) {
  window_->Memo1->setPlainText("  \n ");
  run();
  EXPECT_FALSE(window_->sbrunscript->pushedDown());
  // Blank text is turned away before the save question, although it is unsaved.
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(ScriptWindowTest, SlidersKeepTheirRanges) {
  // Values outside the range are pulled to the nearest limit: 3600 becomes 600, and 0 becomes 10.
  window_->tbexecute->setValue(3600);
  window_->tbrefresh->setValue(0);
  EXPECT_EQ(window_->tbexecute->value(), 600);
  EXPECT_EQ(window_->tbrefresh->value(), 10);
  window_->close();
  EXPECT_EQ(closed_, 1);
}
