/*
 * Shows and hides one tray icon and folds its mouse activations into a single clicked signal. add
 * and remove keep a flag of what was asked for, which does not depend on the desktop being able to
 * show the icon.
 */
#include "receiver/app/tray.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace pellwin {

ReceiverTray::ReceiverTray(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
  icon_->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  icon_->setToolTip(QStringLiteral("Pellwin"));
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // Other activation reasons, such as a middle click, are dropped.
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::Context ||
        r == QSystemTrayIcon::DoubleClick) {
      emit clicked();
    }
  });
}

ReceiverTray::~ReceiverTray() { remove(); }

bool ReceiverTray::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void ReceiverTray::add() {
  shown_ = true;
  icon_->show();
}

void ReceiverTray::remove() {
  shown_ = false;
  icon_->hide();
}

void ReceiverTray::setTip(const QString& tip) { icon_->setToolTip(tip); }

QString ReceiverTray::tip() const { return icon_->toolTip(); }

}  // namespace pellwin
