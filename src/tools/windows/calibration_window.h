#pragma once
// The calibration window: a picture at its own size in the top-left corner;
// moving the pointer over it shows the pixel in the caption, so the user
// can read the pixels of the ground control points.
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <filesystem>

namespace torvask {

class Tfocal : public QWidget {
  Q_OBJECT
 public:
  Tfocal(const QString& objectName, const QString& caption);

  QLabel* Image1;

  // Shows the picture; false (and no picture) when it cannot be read.
  bool loadPicture(const std::filesystem::path& file);
  QSize pictureSize() const { return picture_.size(); }
  // The caption for the pointer at (x, y) of the picture.
  void Image1MouseMove(int x, int y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace torvask
