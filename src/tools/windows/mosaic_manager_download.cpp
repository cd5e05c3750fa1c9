// The manager's Download tab: the picture of a radar window's area.
#include <QFormLayout>
#include <QGridLayout>
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

#include "platform/dialogs.h"
#include "platform/regular_file.h"
#include "platform/text_helpers.h"
#include "tools/core/mosaic_calibration.h"
#include "tools/windows/mosaic_manager.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kPreviewSide = 160;

// Counts 1000 bytes to the kB and drops the rest: 1999 bytes give "1 kB" and 999 give "0 kB".
std::string Kilobytes(std::size_t bytes) { return std::to_string(bytes / 1000) + " kB"; }

}  // namespace

void Tfosat::buildDownloadTab() {
  auto* page = new QWidget;
  lbnorth = NewControl<QLabel>(page, "lbnorth");
  lbsouth = NewControl<QLabel>(page, "lbsouth");
  lbwest = NewControl<QLabel>(page, "lbwest");
  lbeast = NewControl<QLabel>(page, "lbeast");
  lbheight = NewControl<QLabel>(page, "lbheight");
  lbwidth = NewControl<QLabel>(page, "lbwidth");
  cbformat = NewControl<ComboBox>(page, "cbformat");
  cbformat->setItems(MosaicLayers());
  cbformat->setItemIndex(0);
  // Gets no items here; cbformatChange fills it with the styles of the chosen layer. Until then it
  // may have no current index, which buDownloadClick turns into an empty style.
  cbstyle = NewControl<ComboBox>(page, "cbstyle");
  rbradar1 = NewControl<QRadioButton>(page, "rbradar1", QStringLiteral("Radar #1"));
  rbradar2 = NewControl<QRadioButton>(page, "rbradar2", QStringLiteral("Radar #2"));
  rbradar1->setChecked(true);
  Edit1 = NewControl<QLineEdit>(page, "Edit1");
  Image1 = NewControl<QLabel>(page, "Image1");
  Image1->setFixedSize(kPreviewSide, kPreviewSide);
  Memo1 = NewControl<QPlainTextEdit>(page, "Memo1");
  Memo1->setReadOnly(true);
  // The memo and its Clear button stay out of sight until finishDownload has a text reply to show.
  Memo1->hide();
  Button1 = NewControl<QPushButton>(page, "Button1", QStringLiteral("Clear"));
  Button1->hide();
  buDownload = NewControl<QPushButton>(page, "buDownload", QStringLiteral("Download"));
  Button5 = NewControl<QPushButton>(page, "Button5", QStringLiteral("?"));
  sb1 = NewControl<QStatusBar>(page, "sb1");
  sb1->setSizeGripEnabled(false);

  auto* grid = new QGridLayout(page);
  int row = 0;
  for (QLabel* l : {lbnorth, lbsouth, lbwest, lbeast, lbheight, lbwidth}) grid->addWidget(l, row++, 0);
  grid->addWidget(new QLabel("Dimensions/Style"), 0, 1);
  grid->addWidget(cbformat, 1, 1);
  grid->addWidget(cbstyle, 2, 1);
  grid->addWidget(rbradar1, 3, 1);
  grid->addWidget(rbradar2, 4, 1);
  grid->addWidget(new QLabel("Image name"), 5, 1);
  grid->addWidget(Edit1, 6, 1);
  grid->addWidget(Image1, 0, 2, 6, 1);
  grid->addWidget(Memo1, 7, 0, 1, 3);
  grid->addWidget(Button1, 8, 0);
  grid->addWidget(Button5, 8, 1);
  grid->addWidget(buDownload, 8, 2);
  grid->addWidget(sb1, 9, 0, 1, 3);
  tn1->addTab(page, "Download");

  connect(buDownload, &QPushButton::clicked, this, &Tfosat::buDownloadClick);
  connect(Button1, &QPushButton::clicked, this, &Tfosat::Button1Click);
  connect(Button5, &QPushButton::clicked, this, &Tfosat::Button5Click);
  connect(cbformat, &ComboBox::onChange, this, &Tfosat::cbformatChange);
}

QString Tfosat::status() const { return sb1->currentMessage(); }

void Tfosat::setStatus(const QString& text) { sb1->showMessage(text); }

void Tfosat::fail(const QString& text) {
  if (env_.beep) env_.beep();
  setStatus(text);
}

// Fails when this button is the checked one and its radar window shows nothing. An unchecked
// button passes, which lets the caller test both in a row, and a pass puts back the plain label
// after an earlier "not available".
bool Tfosat::radarAvailable(QRadioButton* button, int tag) {
  const QString name = QStringLiteral("Radar #%1").arg(tag);
  if (button->isChecked() && !(env_.radarArea && env_.radarArea(tag))) {
    button->setText(name + " not available");
    setStatus(button->text());
    return false;
  }
  button->setText(name);
  return true;
}

void Tfosat::showExtents(const std::optional<ShownRadarArea>& area,
                         const std::optional<ViewExtents>& x) {
  auto text = [](const char* label, double value, int characters) {
    // The number is cut, not rounded: a text of "47.123456" becomes "47.12345" at 8 characters.
    // Longitudes get one more for their third digit.
    return QString::fromLatin1(label) +
           ToQString(FloatToStrDot(value).substr(0, std::size_t(characters)));
  };
  // Without extents the labels show the default values, so figures from an earlier area do not
  // stay on screen.
  const ViewExtents shown = x.value_or(ViewExtents{});
  lbnorth->setText(text("North: ", shown.north, 8));
  lbsouth->setText(text("South: ", shown.south, 8));
  lbwest->setText(text("West: ", shown.west, 9));
  lbeast->setText(text("East: ", shown.east, 9));
  lbheight->setText(QStringLiteral("Height: %1").arg(area ? area->height : 0));
  lbwidth->setText(QStringLiteral("Width: %1").arg(area ? area->width : 0));
}

bool Tfosat::ask(const std::string& text, const std::string& caption, bool beepFirst) {
  if (beepFirst && env_.beep) env_.beep();
  // Without dialogs the answer is yes, so the download runs unasked.
  if (!env_.dialogs) return true;
  MessageBoxRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = DialogIcon::Question;
  request.buttons = {DialogButton::Yes, DialogButton::No};
  return env_.dialogs->messageBox(request) == DialogButton::Yes;
}

// Checks run from cheap to final: radar window, extents, image name, the user's consent, server
// base. The job starts after all of them pass, and a refusal on the way leaves the mosaic files
// untouched.
void Tfosat::buDownloadClick() {
  if (download_.busy()) return;
  // For the checked button this also proves that radarArea is set, so it can be called directly
  // below.
  if (!radarAvailable(rbradar1, 1) || !radarAvailable(rbradar2, 2)) return;
  const int tag = rbradar1->isChecked() ? 1 : rbradar2->isChecked() ? 2 : 0;
  if (tag == 0) return fail("Select a radar window");
  const std::optional<ShownRadarArea> area = env_.radarArea(tag);
  std::optional<ViewExtents> extents;
  // The area was asked for anew, so it may be gone by now; extents then stay empty and the click
  // ends in the error below.
  if (area) extents = GetViewExtents(area->view, area->width, area->height);
  showExtents(area, extents);
  if (!extents) return fail("Error reading screen extents");
  const std::string name = Edit1->text().toStdString();  // a file name: UTF-8
  if (name.empty()) return fail("Enter an image name");
  // The name is checked before it becomes part of the two file paths.
  if (!IsValidImageName(name)) return fail("Invalid image name");
  MosaicJob job;
  job.picture = mosaicFolder() / (name + ".jpg");
  job.calibration = mosaicFolder() / (name + ".clb");
  std::error_code ec;
  if (std::filesystem::exists(job.picture, ec) &&
      !ask("File exists. Overwrite?", "Mosaic", true))
    return;
  if (!ask("Ready for download. Continue?", "Mosaic", false)) return;
  const std::optional<std::string> base = env_.serverBase ? env_.serverBase() : std::nullopt;
  if (!base) return fail("Download failed");
  job.url = GetMapUrl(*base, *extents, FromQString(cbformat->currentText()),
                      cbstyle->currentIndex() >= 0 ? FromQString(cbstyle->currentText()) : "");
  job.extents = *extents;
  // The quality chosen on the Settings tab sets the grid for this job; later changes there affect
  // the next download.
  job.grid = GridOfQualityIndex(cbquality->currentIndex());
  setStatus("Downloading...");
  Image1->hide();
  // Kept before the job is moved into start(), because finishDownload needs the path to read the
  // picture.
  picture_ = job.picture;
  if (!download_.start(std::move(job))) return fail("Download failed");
  // Disabled after a successful start, so a failed one leaves the button ready for another try.
  buDownload->setEnabled(false);
  downloadPoll_->start();
}

// Relies on busy() staying true for a finished job until its result is taken; otherwise the first
// test would stop the timer and the result would be lost.
void Tfosat::pollDownload() {
  if (!download_.busy()) {
    downloadPoll_->stop();
    return;
  }
  std::optional<MosaicResult> result = download_.takeResult();
  if (!result) {
    // While nothing has arrived the plain "Downloading..." stays instead of "0 kB".
    if (const std::size_t received = download_.receivedBytes(); received > 0)
      setStatus(ToQString("Downloading... " + Kilobytes(received)));
    return;
  }
  // The timer stops and the button returns before the result is handled, so this holds for failed
  // downloads and text replies too.
  downloadPoll_->stop();
  buDownload->setEnabled(true);
  finishDownload(*result);
}

void Tfosat::finishDownload(const MosaicResult& result) {
  using Outcome = MosaicResult::Outcome;
  if (result.outcome == Outcome::Failed) return fail("Download failed");
  setStatus(ToQString("Download complete: " + Kilobytes(result.bytes)));
  // The server answered with text in place of a picture: the text is shown, and neither the
  // preview nor the mosaic list changes.
  if (result.outcome == Outcome::TextMessage) {
    setStatus("Text message received");
    Memo1->setPlainText(ToQString(result.text));
    Memo1->show();
    Button1->show();
    return;
  }
  // Read whole first: a named pipe in the picture's place must not hold the window.
  QByteArray bytes = QByteArray::fromStdString(ReadRegularFile(picture_, kMaxPictureFileBytes).data);
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  // Stretched to the full square, unlike the Calibration tab's preview, which keeps the
  // proportions.
  reader.setScaledSize(QSize(kPreviewSide, kPreviewSide));
  Image1->setPixmap(QPixmap::fromImage(reader.read()));
  Image1->show();
  // Replaces the "Download complete" status, but the picture is still shown and listed.
  if (result.outcome == Outcome::CalibrationError) fail("Calibration file error");
  // The list holds names without extension, so "coast.jpg" is looked up as "coast". A picture
  // downloaded again keeps its place and tick and is not added twice.
  if (clbmosaic->findItems(ToQString(picture_.stem().string()), Qt::MatchExactly).isEmpty()) {
    clbmosaic->appendItem(picture_.stem().string());
    SaveMosaicList();
  }
  // Makes the new file selectable on the Calibration tab.
  listPictures();
}

// Closing and destruction call this whether or not a download is running. With the timer stopped
// no result is fetched, so finishDownload does not run for an aborted job.
void Tfosat::abortDownload() {
  download_.abort();
  downloadPoll_->stop();
  buDownload->setEnabled(true);
}

void Tfosat::Button1Click() {
  Memo1->hide();
  setStatus(QString());
}

void Tfosat::Button5Click() {
  if (env_.openUrl) env_.openUrl(QUrl(QString::fromStdString(MosaicHomePage())));
}

// Replaces the style choices with those of the new layer and preselects the one StylesOfLayer
// names; the month is passed along for layers that depend on it.
void Tfosat::cbformatChange() {
  const LayerStyles styles = StylesOfLayer(FromQString(cbformat->currentText()), env_.month);
  cbstyle->setItems(styles.styles);
  cbstyle->setItemIndex(styles.selected);
}

}  // namespace torvask
