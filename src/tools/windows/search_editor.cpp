/*
 * Builds the modal dialog that edits a search string and its colour. The window background is the
 * colour preview: setColor keeps the value and paints it, and Button2Click feeds it the user's
 * choice. The text entry is selected again whenever the dialog is shown or activated.
 */
#include "tools/windows/search_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

TForm12::TForm12(Dialogs& dialogs) : dialogs_(dialogs) {
  setObjectName(window_names::kSearchEditor);
  setWindowTitle("Search string editor");
  setModal(true);
  Label1 = NewControl<QLabel>(this, "Label1", "Flight ID - Registration");
  Edit1 = NewControl<QLineEdit>(this, "Edit1");
  Edit1->setToolTip("Enter string (may be partial only)");
  Button1 = NewControl<QPushButton>(this, "Button1", "OK");
  Button1->setDefault(true);
  Button2 = NewControl<QPushButton>(this, "Button2", "Color");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &TForm12::Button2Click);
  setColor(0);
}

void TForm12::setColor(ColorValue value) {
  // Only the low 24 bits count, with red in the lowest byte: 0xFF8040 gives red 64, green 128 and
  // blue 255.
  color_ = value & 0xFFFFFF;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window,
                   QColor(int(color_ & 0xFF), int((color_ >> 8) & 0xFF), int((color_ >> 16) & 0xFF)));
  setPalette(palette);
  setAutoFillBackground(true);
}

void TForm12::Button2Click() {
  // An empty result leaves the colour as it was.
  if (const auto chosen = dialogs_.chooseColor(color_)) setColor(*chosen);
}

void TForm12::selectEntry() {
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm12::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Qt sends this event for losing activation too, so the check keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) selectEntry();
}

void TForm12::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  selectEntry();
}

}  // namespace torvask
