// The explorer's files: the page file set, the data folder panel and the
// screenshots.
#include <QBuffer>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>
#include <filesystem>
#include <system_error>

#include "platform/dialogs.h"
#include "platform/regular_file_write.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/explorer/page_files.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace pellwin {

namespace fs = std::filesystem;

namespace {

// The model names folders without the closing separator (the root aside).
QString ModelPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return ToQString(folder);
}

// Counts only Yes as consent; No, or any other result the dialog returns, leaves the existing data
// alone.
bool AskOverwrite(Dialogs& dialogs, const std::string& text) {
  return dialogs.messageBox({text, "Orlevo", DialogIcon::Question, {DialogButton::Yes, DialogButton::No}}) ==
         DialogButton::Yes;
}

}  // namespace

void Tfoorlevo::sbdiskClick() {
  if (!ring_.hasData(Channel::A)) {
    setStatus(7, "No DATA to SAVE.");
    return;
  }
  // Page 0's file name alone is probed as the sign of a set already in the folder.
  const fs::path folder(dataFolder_);
  if (fs::exists(folder / PageFileName(0, true)) &&
      !AskOverwrite(dialogs_, "Attention! You will be overwriting the current file set. OK?")) {
    return;
  }
  // Live goes off only after the question, so a No leaves it running. The button is raised before
  // its handler is called by hand, as showAnalyzer does, and saving starts once that has run.
  if (liveDown()) {
    sblive->setPushedDown(false);
    sbliveClick();
  }
  SavePageSet(folder, ring_, [this](const std::string& text) { setStatus(7, text); });
}

// Reads a page set from the data folder into the ring. Live is released before the question here,
// so it stays off even when the user answers No.
void Tfoorlevo::sbopenClick() {
  releaseLive();
  TrackBar1->setFocus();
  if (ring_.hasData(Channel::A) &&
      !AskOverwrite(dialogs_, "Attention! You will be overwriting the current ringbuffer. OK?")) {
    return;
  }
  const PageSetResult result =
      LoadPageSet(fs::path(dataFolder_), ring_, [this](const std::string& text) { setStatus(7, text); });
  // Tuner B's pages came from another run than the loaded ones.
  if (result.pages > 0) ring_.ForgetData(Channel::B);
  // A set that stopped part way (pages above 0 but not complete) has already cost tuner B its
  // data, yet the markers, the shown page and the jump buttons stay as they were.
  if (result.complete) finishLoading();
}

void Tfoorlevo::finishLoading() {
  setTrackBar(TrackBar1, 0);
  // The markers hold sample positions of the data that was just replaced, so they go back to
  // unset.
  white_ = Marker{};
  red_ = Marker{};
  static const char* const kTexts[] = {"WHT: ", "RED: ", "RED-WHT: ", "WHT-CUR: ", "RED-CUR: ", "X:  Y: ",
                                       "RAW FILES LOADED"};
  // The texts are counted from 0 and the panels from 1: panel 1 gets "WHT: " and panel 7 "RAW
  // FILES LOADED". Panel 0 keeps its text.
  for (int panel = 1; panel <= 7; ++panel) setStatus(panel, kTexts[panel - 1]);
  ring_.setShownPage(0);
  for (QPushButton* b : jumpButtons) b->setEnabled(true);
  ShowPageButtons(0);
  redraw();
}

void Tfoorlevo::showFolderPanel() {
  if (folderModel_ == nullptr) {
    // Made at first use: the model watches the file system from a thread of its own.
    folderModel_ = new QFileSystemModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folderModel_->setRootPath(QDir::rootPath());
    // Column 0 holds the folder name; the loop below hides the remaining columns of the model.
    dlb1->setModel(folderModel_);
    for (int column = 1; column < folderModel_->columnCount(); ++column) dlb1->hideColumn(column);
  }
  const QModelIndex at = folderModel_->index(ModelPath(dataFolder_));
  dlb1->setCurrentIndex(at);
  dlb1->scrollTo(at);
  updateCaption();
  Panel2->show();
  Panel2->raise();
}

// Takes the folder selected in the tree as the data folder. With no valid selection the panel just
// closes and the old folder stays.
void Tfoorlevo::folderOk() {
  Panel2->hide();
  const QModelIndex at = dlb1->currentIndex();
  if (folderModel_ == nullptr || !at.isValid()) return;
  std::string folder = FromQString(folderModel_->filePath(at));
  // File names are appended to the data folder directly, so it must end in a slash: "/data/run"
  // becomes "/data/run/", while the root "/" stays as it is.
  if (folder.empty() || folder.back() != '/') folder += '/';
  setDataFolder(folder);
}

// Makes a folder below the current data folder and switches to it: with "/data/" and the name
// "run1" the path is "/data/run1/". A folder that exists already is simply taken over.
void Tfoorlevo::folderNew() {
  const std::string name = FromQString(eddir->text());
  if (name.empty()) return;
  const std::string path = dataFolder_ + name + "/";
  eddir->clear();
  std::error_code error;
  if (fs::is_directory(fs::path(path), error)) {
    setDataFolder(path);
    setStatus(7, "Folder existant.");
    return;
  }
  // Only the last level is created, so a name such as "a/b" fails unless "a" exists. The data
  // folder changes only after success.
  if (!fs::create_directory(fs::path(path), error) || error) {
    setStatus(7, "Creation failed.");
    return;
  }
  setDataFolder(path);
  if (folderModel_ != nullptr) dlb1->setCurrentIndex(folderModel_->index(ModelPath(path)));
  setStatus(7, "Folder created.");
}

void Tfoorlevo::takeScreenshot(bool jpeg) {
  const std::string name = TimeStampedFileName(clock_, "pellwin_", jpeg ? ".jpg" : ".bmp");
  // The client area: the frame belongs to the window manager.
  const QPixmap shot = grab();
  // Made in memory first: only a regular file is written.
  QByteArray bytes;
  // The buffer writes into bytes without owning it, so bytes has to outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The && keeps the order: when the encoding fails, nothing is written to the folder.
  const bool saved = (jpeg ? shot.save(&buffer, "JPG", 100) : shot.save(&buffer, "BMP")) &&
                     WriteToRegularFile(dataFolder_ + name,
                                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                        WriteMode::Replace);
  setStatus(7, std::string(jpeg ? "JPG" : "BMP") + (saved ? " file saved" : " file not saved"));
}

}  // namespace pellwin
