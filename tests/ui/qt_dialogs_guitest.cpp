/*
 * Tests how dialog requests become Qt dialogs, without showing one. Message boxes and file dialogs
 * are built from a request and their properties read back, and the filter and colour conversions
 * are checked on their own. The last test switches the dialogs to unattended answers, where
 * messages go to a log and each dialog answers as if it had been closed.
 */
#include "ui/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sstream>

TEST(QtDialogs, FileFilters) {
  // The input alternates descriptions and patterns between bars. The pattern is added in brackets,
  // semicolons become spaces, and pairs are joined with two semicolons. A description that already
  // ends in its pattern does not get it twice, as with *.gsc, whereas the brackets of (JPEG) do
  // not count as one. Blanks around the bar are dropped, and a description without a pattern gives
  // nothing.
  const struct {
    const char* vcl;
    const char* qt;
  } rows[] = {
      {"Graphics files (JPEG)|*.jpg", "Graphics files (JPEG) (*.jpg)"},
      {"Script files (*.gsc) | *.gsc", "Script files (*.gsc)"},
      {"Basestation list files |*.bst", "Basestation list files (*.bst)"},
      {"Text|*.txt;*.log|All|*.*", "Text (*.txt *.log);;All (*.*)"},
      {"", ""},
      {"dangling", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ToQtFileFilter(row.vcl).toStdString(), row.qt) << row.vcl;
}

TEST(QtDialogs, MessageBoxIsBuiltFromTheRequest) {
  MessageBoxRequest request{"Quit now? \xB0", "Skarnel", DialogIcon::Question,
                            {DialogButton::Yes, DialogButton::No}};
  auto box = MakeMessageBox(request, nullptr);
  // The request holds Windows-1252 text, so the single byte B0 must arrive as the degree sign.
  EXPECT_EQ(box->text(), QString::fromUtf8("Quit now? \u00B0"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Skarnel"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
  // No button has been clicked yet, so the answer falls back to the escape button.
  EXPECT_EQ(ButtonOfMessageBox(*box, request), DialogButton::No) << "closed without a button";
  box->button(QMessageBox::No)->click();
  EXPECT_EQ(ButtonOfMessageBox(*box, request), DialogButton::No);
}

TEST(QtDialogs, ClosedBoxAnswersWithItsEscapeButton) {
  MessageBoxRequest request{"Configuration file not found.", "x.ini", DialogIcon::Question, {DialogButton::Ok}};
  auto box = MakeMessageBox(request, nullptr);
  // With a single button, closing the box can only mean that button, even if it is OK.
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Ok));
  EXPECT_EQ(ButtonOfMessageBox(*box, request), DialogButton::Ok);
}

TEST(QtDialogs, SaveDialogIsBuiltFromTheRequest) {
  FileDialogRequest request;
  request.title = "Save Skarnel Script File";
  request.filter = "Script files (*.gsc) | *.gsc";
  request.initialFolder = SUITE_BINARY_DIR;
  request.fileName = "route.gsc";
  request.defaultExtension = "gsc";
  request.confirmOverwrite = true;
  // The second argument chooses between saving (true) and opening (false).
  auto dialog = MakeFileDialog(request, true, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Skarnel Script File"));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Script files (*.gsc)")});
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("gsc"));
  // Qt's option is the negative of the request's flag, so asking for confirmation must leave it
  // unset.
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  // Compared as file infos, so that two spellings of one folder count as equal.
  EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()), QFileInfo(QString::fromUtf8(SUITE_BINARY_DIR)));

  request.confirmOverwrite = false;
  EXPECT_TRUE(MakeFileDialog(request, true, nullptr)->testOption(QFileDialog::DontConfirmOverwrite));
  auto open = MakeFileDialog(request, false, nullptr);
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
}

TEST(QtDialogs, ColourValuesRoundTrip) {
  const ColorValue value = 0x00332211;  // red 0x11, green 0x22, blue 0x33
  const QColor color = ToQColor(value);
  EXPECT_EQ(color, QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(FromQColor(color), value);
  // Pure red given as hue, saturation and value still ends up in the lowest byte.
  EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), 0x0000FFu);
}

TEST(QtDialogs, UnattendedDialogsAreWrittenDownAndAnsweredAsClosed) {
  std::ostringstream log;
  QtDialogs dialogs;
  dialogs.answerUnattended(log);
  EXPECT_EQ(dialogs.messageBox({"Overwrite? \xB0", "a.ini", DialogIcon::Question,
                                {DialogButton::Yes, DialogButton::No}}),
            DialogButton::No);
  EXPECT_EQ(dialogs.messageBox({"Settings could not be saved.", "skarnel.ini", DialogIcon::Error,
                                {DialogButton::Ok}}),
            DialogButton::Ok);
  EXPECT_FALSE(dialogs.openFile({}).has_value());
  EXPECT_FALSE(dialogs.saveFile({}).has_value());
  EXPECT_FALSE(dialogs.chooseColor(0x123456).has_value());
  // Each message is one line, title first, converted to UTF-8. The file and colour dialogs above
  // write nothing.
  EXPECT_EQ(log.str(), "a.ini: Overwrite? \u00B0\nskarnel.ini: Settings could not be saved.\n");
}
