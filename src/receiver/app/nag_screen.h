#pragma once
// The instructions screen shown at start-up (unless "nonag" is given or its
// "Don't show again" box was checked).
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace pellwin {

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);

  QCheckBox* CheckBox1;  // "Don't show again"
  QPushButton* Button1;  // "Close"
};

}  // namespace pellwin
