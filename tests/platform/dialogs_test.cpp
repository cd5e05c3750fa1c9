/*
 * Drives ScriptedDialogs, which answers dialog calls from a queue filled beforehand and records
 * the calls for later inspection. A call that doesn't fit the script goes to the failure handler
 * and is answered as if the user had cancelled. The last test checks which button EscapeButton
 * picks for a set of buttons.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Collects faults instead of aborting, so the tests can look at them.
struct FaultLog {
  std::vector<std::string> faults;
  // The handler keeps a pointer to this log, so the log must outlive the dialogs that use it; the
  // tests declare it first for that reason.
  ScriptedDialogs::FailureHandler handler() {
    return [this](const std::string& m) { faults.push_back(m); };
  }
};

MessageBoxRequest Question(std::string text) {
  return {std::move(text), "Skarnel", DialogIcon::Question, {DialogButton::Yes, DialogButton::No}};
}

}  // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryCall) {
  FaultLog log;
  ScriptedDialogs dialogs(log.handler());
  // The answers are queued in the order of the calls below, since a call of another kind than the
  // next answer counts as a fault.
  dialogs.answerMessage(DialogButton::No)
      .answerSave(std::filesystem::path("/tmp/out.jpg"))
      .answerOpen(std::nullopt)
      .answerColor(0x00FF00u);

  EXPECT_EQ(dialogs.messageBox(Question("Quit now?")), DialogButton::No);
  FileDialogRequest save;
  save.filter = "Graphics files (JPEG)|*.jpg";
  save.defaultExtension = "jpg";
  EXPECT_EQ(dialogs.saveFile(save), std::filesystem::path("/tmp/out.jpg"));
  EXPECT_EQ(dialogs.openFile({}), std::nullopt);
  EXPECT_EQ(dialogs.chooseColor(0x123456u), 0x00FF00u);

  EXPECT_TRUE(log.faults.empty());
  EXPECT_EQ(dialogs.pendingAnswers(), 0u);
  ASSERT_EQ(dialogs.calls().size(), 4u);
  EXPECT_EQ(dialogs.calls()[0].kind, DialogKind::MessageBox);
  EXPECT_EQ(dialogs.calls()[0].message.text, "Quit now?");
  EXPECT_EQ(dialogs.calls()[0].message.icon, DialogIcon::Question);
  EXPECT_EQ(dialogs.calls()[1].kind, DialogKind::SaveFile);
  EXPECT_EQ(dialogs.calls()[1].file.defaultExtension, "jpg");
  EXPECT_EQ(dialogs.calls()[2].kind, DialogKind::OpenFile);
  EXPECT_EQ(dialogs.calls()[3].initialColor, 0x123456u);
}

TEST(ScriptedDialogs, FaultsAreReportedAndAnsweredAsCancelled) {
  FaultLog log;
  ScriptedDialogs dialogs(log.handler());
  // Empty script.
  EXPECT_EQ(dialogs.messageBox(Question("Load?")), DialogButton::Cancel);
  // Wrong kind: the answer stays for the call it was meant for.
  dialogs.answerMessage(DialogButton::Yes);
  EXPECT_EQ(dialogs.openFile({}), std::nullopt);
  EXPECT_EQ(dialogs.pendingAnswers(), 1u);
  // A button the box does not offer.
  dialogs.answerMessage(DialogButton::Ok);
  // The queue holds Yes, then Ok. The first box takes the Yes left over from the mismatched call;
  // the second meets Ok, which a Yes/No box lacks, so it reports a fault and returns Cancel.
  EXPECT_EQ(dialogs.messageBox(Question("a")), DialogButton::Yes);
  EXPECT_EQ(dialogs.messageBox(Question("b")), DialogButton::Cancel);
  ASSERT_EQ(log.faults.size(), 3u);
  EXPECT_NE(log.faults[0].find("no scripted answer"), std::string::npos) << log.faults[0];
  EXPECT_NE(log.faults[0].find("Load?"), std::string::npos);
  EXPECT_NE(log.faults[1].find("open-file dialog"), std::string::npos) << log.faults[1];
  EXPECT_NE(log.faults[2].find("OK"), std::string::npos) << log.faults[2];
}

TEST(ScriptedDialogsDeathTest, DefaultHandlerFailsLoudly) {
  // This style runs the test program afresh for the dying child instead of continuing from a bare
  // fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScriptedDialogs dialogs;
  EXPECT_DEATH(dialogs.chooseColor(0), "unexpected colour dialog");
}

TEST(EscapeButton, CancelElseNoElseAbortElseTheOnlyButton) {
  using B = DialogButton;
  // Retry with Ignore gives None: neither is Cancel, No or Abort, and with two buttons there is no
  // only one to fall back on.
  struct Row {
    std::vector<B> buttons;
    B escape;
  } rows[] = {
      {{B::Ok}, B::Ok},
      {{B::Ok, B::Cancel}, B::Cancel},
      {{B::Yes, B::No}, B::No},
      {{B::Yes, B::No, B::Cancel}, B::Cancel},
      {{B::Abort, B::Retry, B::Ignore}, B::Abort},
      {{B::Retry, B::Ignore}, B::None},
      {{}, B::None},
  };
  for (const Row& row : rows)
    EXPECT_EQ(EscapeButton(row.buttons), row.escape) << "buttons: " << row.buttons.size();
}
