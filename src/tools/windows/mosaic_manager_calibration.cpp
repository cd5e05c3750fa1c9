// The manager's Calibration tab: four ground control points entered by hand
// for a picture of skarnel-mosaic, saved as its calibration file.
#include <QEvent>
#include <QGridLayout>
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <cctype>

#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/regular_file.h"
#include "platform/text_helpers.h"
#include "tools/core/mosaic_calibration.h"
#include "tools/windows/calibration_window.h"
#include "tools/windows/mosaic_manager.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

// Side in pixels of the square the preview must fit in.
constexpr int kPreviewSide = 160;
// Number of rows in lbcals, one for each corner slot 0 to 3.
constexpr int kPoints = 4;

// Qt's "0" is an optional digit, as the degree and minute fields want.
constexpr const char* kTwoDigitMask = "00.0000000;_";
// Longitude degrees need three digits before the dot, up to 180. The character after the semicolon
// shows blanks; text() drops blanks but keeps the dot, so an empty field reads as "." and not as
// an empty string.
constexpr const char* kThreeDigitMask = "000.00000000;_";

// A double click empties the field.
class EmptyOnDoubleClick : public QObject {
 public:
  // The edit is the filter's parent and deletes it, so edit_ stays valid for as long as events
  // arrive.
  explicit EmptyOnDoubleClick(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_ && event->type() == QEvent::MouseButtonDblClick) {
      edit_->clear();
      // Returning true swallows the event, so the line edit does not go on to select a word in the
      // field just cleared.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit* edit_;
};

QLineEdit* MaskedField(QWidget* parent, const char* name, const char* mask) {
  auto* edit = NewControl<QLineEdit>(parent, name);
  edit->setInputMask(QString::fromLatin1(mask));
  // No pointer is kept, because the edit owns the filter.
  new EmptyOnDoubleClick(edit);
  return edit;
}

// Compares the extension without regard to case: "MAP.JPG" passes as ".jpg", while "map.jpeg" does
// not.
bool IsPictureName(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // The cast to unsigned char is required, since tolower is undefined for negative values other
  // than EOF, which bytes above 127 can be where char is signed.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".jpg" || extension == ".bmp";
}

}  // namespace

void Tfosat::buildCalibrationTab() {
  auto* page = new QWidget;
  FileListBox1 = NewControl<QListWidget>(page, "FileListBox1");
  Image2 = NewControl<QLabel>(page, "Image2");
  Image2->setFixedSize(kPreviewSide, kPreviewSide);
  cblat = NewControl<ComboBox>(page, "cblat");
  // buacceptClick compares the chosen text with "S" and "W", so a change to these items must be
  // made there as well.
  cblat->setItems({"N", "S"});
  cblat->setItemIndex(0);
  melatdeg = MaskedField(page, "melatdeg", kTwoDigitMask);
  melatmin = MaskedField(page, "melatmin", kTwoDigitMask);
  cblong = NewControl<ComboBox>(page, "cblong");
  cblong->setItems({"E", "W"});
  cblong->setItemIndex(0);
  melongdeg = MaskedField(page, "melongdeg", kThreeDigitMask);
  melongmin = MaskedField(page, "melongmin", kTwoDigitMask);
  lbx = NewControl<QLabel>(page, "lbx", QStringLiteral("0"));
  lby = NewControl<QLabel>(page, "lby", QStringLiteral("0"));
  buul = NewControl<QPushButton>(page, "buul", QStringLiteral("Up left"));
  buur = NewControl<QPushButton>(page, "buur", QStringLiteral("Up right"));
  budl = NewControl<QPushButton>(page, "budl", QStringLiteral("Dn left"));
  budr = NewControl<QPushButton>(page, "budr", QStringLiteral("Dn right"));
  buimage = NewControl<QPushButton>(page, "buimage", QStringLiteral("Image"));
  busave = NewControl<QPushButton>(page, "busave", QStringLiteral("Save"));
  lbcals = NewControl<QListWidget>(page, "lbcals");
  lbcals->setToolTip("Set of vertices");
  // Hidden until the first click on a corner button; buacceptClick shows and fills it.
  lbcals->hide();

  auto* grid = new QGridLayout(page);
  grid->addWidget(FileListBox1, 0, 0, 4, 1);
  grid->addWidget(Image2, 0, 1, 4, 1);
  grid->addWidget(cblat, 4, 0);
  grid->addWidget(melatdeg, 4, 1);
  grid->addWidget(melatmin, 4, 2);
  grid->addWidget(cblong, 5, 0);
  grid->addWidget(melongdeg, 5, 1);
  grid->addWidget(melongmin, 5, 2);
  grid->addWidget(lbx, 6, 0);
  grid->addWidget(lby, 6, 1);
  int column = 0;
  for (QPushButton* b : {buul, buur, budl, budr, buimage, busave}) {
    if (b != buimage && b != busave) b->setToolTip("Store data for point");
    // Three buttons to a row: the fifth, buimage, has column 4 and lands in row 7 + 4 / 3 = 8,
    // grid column 4 % 3 = 1.
    grid->addWidget(b, 7 + column / 3, column % 3);
    ++column;
  }
  grid->addWidget(lbcals, 9, 0, 1, 3);
  tn1->addTab(page, "Calibration");

  connect(FileListBox1, &QListWidget::itemSelectionChanged, this, &Tfosat::FileListBox1Click);
  connect(buimage, &QPushButton::clicked, this, &Tfosat::buimageClick);
  connect(busave, &QPushButton::clicked, this, &Tfosat::busaveClick);
  // The number is the corner's row in lbcals. Odd slots lie on the right edge and slots from 2 up
  // on the bottom edge, which buacceptClick relies on.
  const std::pair<QPushButton*, int> pointButtons[] = {{buul, 0}, {buur, 1}, {budl, 2}, {budr, 3}};
  // The slot is copied into a capture of its own because C++17 does not allow a structured binding
  // to be captured by plain name.
  for (const auto& [button, slot] : pointButtons)
    connect(button, &QPushButton::clicked, this, [this, slot = slot] { buacceptClick(slot); });
  listPictures();
}

// Rebuilds the list from the folder in sorted order and keeps the selection by file name, since
// row numbers shift when pictures come or go. A folder that is missing or cannot be read gives an
// empty list through ec, without an exception.
void Tfosat::listPictures() {
  const QString selected = FileListBox1->currentItem() ? FileListBox1->currentItem()->text() : "";
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(mosaicFolder(), ec), end; !ec && it != end;
       it.increment(ec))
    if (IsPictureName(it->path()) && it->is_regular_file(ec))
      names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  FileListBox1->clear();
  for (const std::string& name : names) FileListBox1->addItem(QString::fromStdString(name));
  const auto found = FileListBox1->findItems(selected, Qt::MatchExactly);
  // Selecting the row again runs FileListBox1Click, so a picture that was just downloaded over an
  // old one gets a fresh preview.
  if (!found.isEmpty()) FileListBox1->setCurrentItem(found.front());
}

std::filesystem::path Tfosat::selectedPicture() const {
  const QListWidgetItem* item = FileListBox1->currentItem();
  // An item can stay current after it is deselected, so both are tested. Callers take the empty
  // path as "no picture chosen".
  if (!item || !item->isSelected()) return {};
  return mosaicFolder() / item->text().toStdString();
}

void Tfosat::FileListBox1Click() {
  const std::filesystem::path file = selectedPicture();
  // Read whole first: a named pipe in the picture's place must not hold the window.
  QByteArray bytes = QByteArray::fromStdString(ReadRegularFile(file, kMaxPictureFileBytes).data);
  // QBuffer reads from bytes without taking it over, so bytes must outlive the reader.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  // The longer side becomes 160: a picture of 800 x 400 is shown as 160 x 80.
  reader.setScaledSize(reader.size().scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
  // An image that cannot be decoded gives a null pixmap, which clears the old preview.
  Image2->setPixmap(QPixmap::fromImage(reader.read()));
}

void Tfosat::buimageClick() {
  Tfocal* calibration = env_.calibrationWindow ? env_.calibrationWindow() : nullptr;
  const std::filesystem::path file = selectedPicture();
  if (!calibration) return;
  calibration->show();
  // With no picture selected the window just opens and keeps what it has.
  if (!file.empty()) calibration->loadPicture(file);
}

// Stores one corner as a line in lbcals: the position comes from the entry fields, the pixel
// coordinates from the calibration window's picture size.
void Tfosat::buacceptClick(int slot) {
  Tfocal* calibration = env_.calibrationWindow ? env_.calibrationWindow() : nullptr;
  // A hidden window is opened with the selected picture before its size is read below.
  if (calibration && !calibration->isVisible()) buimageClick();
  const QSize size = calibration ? calibration->pictureSize() : QSize();
  // For a picture of 800 x 600, slots 0 to 3 give (0, 0), (800, 0), (0, 600) and (800, 600).
  // Without a window QSize() holds -1, which max turns into 0.
  const bool right = slot == 1 || slot == 3, down = slot >= 2;
  lbx->setText(QString::number(right ? std::max(0, size.width()) : 0));
  lby->setText(QString::number(down ? std::max(0, size.height()) : 0));
  // The rows are filled up to four before the input is checked, so item(slot) exists below and
  // corners without data show "?".
  lbcals->show();
  while (lbcals->count() < kPoints) lbcals->addItem("?");

  const bool south = cblat->currentText() == "S", west = cblong->currentText() == "W";
  const std::string latDeg = FromQString(melatdeg->text()), latMin = FromQString(melatmin->text());
  const std::string lonDeg = FromQString(melongdeg->text()), lonMin = FromQString(melongmin->text());
  const std::optional<double> lat = ReadManualAxis(latDeg, latMin, 90, south);
  const std::optional<double> lon = ReadManualAxis(lonDeg, lonMin, 180, west);
  const std::string x = FromQString(lbx->text()), y = FromQString(lby->text());
  if (!lat || !lon) {
    if (!env_.dialogs) return;
    MessageBoxRequest request;
    // An axis that was read shows its value; one that was refused shows what EnteredAxisValue
    // makes of the same text. The row in lbcals keeps its former content.
    request.text = "Data incomplete or error. Lat: " +
                   FloatToStrDot(lat.value_or(EnteredAxisValue(latDeg, latMin, south))) +
                   " Long: " +
                   FloatToStrDot(lon.value_or(EnteredAxisValue(lonDeg, lonMin, west))) +
                   " X: " + x + " Y: " + y;
    request.caption = "Skarnel Calibration";
    request.icon = DialogIcon::Question;
    env_.dialogs->messageBox(request);
    return;
  }
  lbcals->item(slot)->setText(ToQString(ManualPointLine(*lat, *lon, x, y)));
}

void Tfosat::busaveClick() {
  const std::filesystem::path picture = selectedPicture();
  if (picture.empty()) return;
  const std::filesystem::path file = CalibrationPathOf(picture);
  if (file.empty()) return;
  // Without dialogs the first button counts as the answer. For the overwrite question that is Yes,
  // so the save then goes ahead.
  auto box = [this](const std::string& text, DialogIcon icon,
                    std::vector<DialogButton> buttons = {DialogButton::Ok}) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = "Skarnel";
    request.icon = icon;
    request.buttons = std::move(buttons);
    return env_.dialogs ? env_.dialogs->messageBox(request) : request.buttons.front();
  };
  std::error_code ec;
  if (std::filesystem::exists(file, ec) &&
      box("File exists: " + file.string() + " - Overwrite?", DialogIcon::Question,
          {DialogButton::Yes, DialogButton::No}) != DialogButton::Yes)
    return;
  std::vector<std::string> lines;
  // No rows exist before the first corner click and "?" marks a corner not yet stored; the text is
  // built from these rows as they stand, in slot order.
  for (int i = 0; i < lbcals->count(); ++i) lines.push_back(FromQString(lbcals->item(i)->text()));
  const std::optional<std::string> text = ManualCalibrationText(lines);
  if (!text) {
    box("All 4 points required.", DialogIcon::Error);
    return;
  }
  // The completion message depends on a successful write.
  if (!WriteFileAtomically(file, *text)) return;
  box("File save completed.", DialogIcon::Information);
}

}  // namespace torvask
