/*
 * Builds the instructions window from top to bottom in one layout: read-only text, warning banner,
 * check box and close button. The window only hides itself; whether it is shown at all is decided
 * by its user, through the public controls.
 */
#include "receiver/app/nag_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "receiver/app/window_texts.h"
#include "ui/controls.h"

namespace pellwin {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form3");
  setWindowTitle(QString::fromLatin1(kPellwinCaption));
  auto* layout = new QVBoxLayout(this);
  auto* memo = NewControl<QPlainTextEdit>(this, "Memo1");
  memo->setReadOnly(true);
  memo->setPlainText(QStringLiteral(
      "Pellwin instructions:\n"
      "- 2 dongles must be present when launching\n"
      "- select frequency with keyboard (default 1090 MHz)\n"
      "- type A and the frequency digits to set the left channel (tuner A)\n"
      "- type B and the frequency digits to set the right channel (tuner B)\n"
      "- MLAT and counters are disabled\n"
      "- help for the dual Orlevo window is on its \"?\" button"));
  layout->addWidget(memo);
  auto* banner = NewControl<QLabel>(this, "Label1", QStringLiteral(" Experimental! Use at your own risk! "));
  banner->setStyleSheet("background: red; color: white; font-weight: bold;");
  banner->setAlignment(Qt::AlignCenter);
  layout->addWidget(banner);
  CheckBox1 = NewControl<QCheckBox>(this, "CheckBox1", QStringLiteral("Don't show again"));
  // A child hidden explicitly stays hidden when its window is shown, so the box appears only after
  // a call to setVisible(true).
  CheckBox1->setVisible(false);
  layout->addWidget(CheckBox1);
  Button1 = NewControl<QPushButton>(this, "Button1", QStringLiteral("Close"));
  layout->addWidget(Button1);
  // Hiding keeps the object and the state of CheckBox1, so both can still be read after the window
  // is gone from the screen.
  connect(Button1, &QPushButton::clicked, this, &QWidget::hide);
  resize(420, 300);
}

}  // namespace pellwin
