/*
 * Keeps a tray icon in step with the iconShown_ flag and turns a double click on it into
 * restoreRequested(). Construction and destruction run FormCreate() and FormDestroy(), so the
 * owner only adds and removes the icon, and repeating either call does no harm.
 */
#include "traffic/shell/systray.h"

#include <QApplication>
#include <QStyle>

#include "traffic/shell/app_context.h"

namespace torvask {

TSystrayStuff::TSystrayStuff() : QWidget(nullptr, Qt::Window), icon_(new QSystemTrayIcon(this)) {
  setObjectName("SystrayStuff");
  FormCreate();
}

TSystrayStuff::~TSystrayStuff() { FormDestroy(); }

void TSystrayStuff::FormCreate() {
  icon_->setObjectName("image1");
  icon_->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  icon_->setToolTip(shell_text::kTrayTip);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::DoubleClick) emit restoreRequested();
  });
}

void TSystrayStuff::FormDestroy() { TaskBarRemoveIcon(); }

bool TSystrayStuff::trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TSystrayStuff::TaskBarAddIcon() {
  if (iconShown_) return;
  iconShown_ = true;
  // Tested only when the icon is added: a tray that turns up later gets it after a remove and
  // another add.
  if (trayAvailable()) icon_->show();
}

void TSystrayStuff::TaskBarRemoveIcon() {
  if (!iconShown_) return;
  iconShown_ = false;
  icon_->hide();
}

}  // namespace torvask
