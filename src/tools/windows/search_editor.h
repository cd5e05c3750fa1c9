#pragma once
// The search string editor: a small modal dialog for a user colour line of
// the radar window's colour list, which reads `Edit1` and the window's
// colour after "OK". "Color" picks the colour through the colour dialog.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs.h"

namespace torvask {

class TForm12 : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int Color READ colorProperty WRITE setColorProperty)
 public:
  explicit TForm12(Dialogs& dialogs);

  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton* Button1;  // "OK"
  QPushButton* Button2;  // "Color"

  ColorValue color() const { return color_; }
  void setColor(ColorValue value);
  void Button2Click();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int colorProperty() const { return static_cast<int>(color_); }
  void setColorProperty(int value) { setColor(static_cast<ColorValue>(value)); }
  // `Edit1` takes the focus with all its text selected.
  void selectEntry();

  Dialogs& dialogs_;
  ColorValue color_ = 0;
};

}  // namespace torvask
