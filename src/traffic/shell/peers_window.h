#pragma once
// The peers window: a check list of peers that nothing fills, with buttons
// that check or uncheck every entry, and two boxes whose states the settings
// keep. Closing it tells the main window, which raises its peers button.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace torvask {

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  TForm3();
  QListWidget* cbpeers;
  QPushButton* bukickall;
  QPushButton* bushowall;
  QPushButton* buclose;
  QCheckBox* cbskip;
  QCheckBox* cbexceptlocal;

  void SetAllChecked(bool checked);

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace torvask
