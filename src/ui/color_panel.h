#pragma once
// A panel filled with one colour, a colour value as the windows keep it
// (red + 256 * green + 65536 * blue). The value is also its "Color"
// property, the name the settings give panel colours. A double click on the
// panel is told, for the windows whose panels open the colour dialog.
#include <QFrame>

#include "platform/dialogs.h"

class ColorPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(int Color READ colorProperty WRITE setColorProperty)
 public:
  explicit ColorPanel(QWidget* parent = nullptr);

  ColorValue color() const { return color_; }
  void setColor(ColorValue value);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int colorProperty() const { return static_cast<int>(color_); }
  void setColorProperty(int value) { setColor(static_cast<ColorValue>(value)); }

  ColorValue color_ = 0;
};
