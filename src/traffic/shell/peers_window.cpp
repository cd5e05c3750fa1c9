/*
 * Builds the peers window and fills in its button behaviour. Each child has the window as parent,
 * so Qt deletes them together, and each carries its member name as object name, which is how the
 * settings look controls up. The two batch buttons differ only in the value they hand to
 * SetAllChecked. The Close button goes through QWidget::close, so it ends in closeEvent just as
 * the title bar does, and closed() goes out either way.
 */
#include "traffic/shell/peers_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace torvask {

TForm3::TForm3()
    : QWidget(nullptr, Qt::Tool),
      cbpeers(new QListWidget(this)),
      bukickall(new QPushButton("Kick all", this)),
      bushowall(new QPushButton("Show all", this)),
      buclose(new QPushButton("Close", this)),
      cbskip(new QCheckBox("Dead horse", this)),
      cbexceptlocal(new QCheckBox("except local", this)) {
  setObjectName("Form3");
  setWindowTitle("Peers kicklist - Master/slave");
  cbpeers->setObjectName("cbpeers");
  cbpeers->setSortingEnabled(true);
  bukickall->setObjectName("bukickall");
  bushowall->setObjectName("bushowall");
  buclose->setObjectName("buclose");
  cbskip->setObjectName("cbskip");
  cbskip->setToolTip("Do not display any data on this instance");
  cbexceptlocal->setObjectName("cbexceptlocal");
  cbexceptlocal->setToolTip("Skip data except for local source");

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(cbskip);
  boxes->addWidget(cbexceptlocal);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bukickall);
  buttons->addWidget(bushowall);
  buttons->addWidget(buclose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cbpeers);
  layout->addLayout(boxes);
  layout->addLayout(buttons);

  connect(bukickall, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(bushowall, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(buclose, &QPushButton::clicked, this, &QWidget::close);
}

void TForm3::SetAllChecked(bool checked) {
  // On an empty list the loop body does not run, so both buttons do nothing.
  for (int i = 0; i < cbpeers->count(); ++i)
    cbpeers->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TForm3::closeEvent(QCloseEvent* event) {
  // Accepting the event hides the window; the constructor sets no delete-on-close, so the object
  // lives on and can be shown again.
  event->accept();
  emit closed();
}

}  // namespace torvask
