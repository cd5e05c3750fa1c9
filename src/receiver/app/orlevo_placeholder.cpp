/*
 * Gives an empty window whose title is rebuilt only by SetOrlevoCaption(), so the data folder must
 * be set before that call; closing it emits closed().
 */
#include "receiver/app/orlevo_placeholder.h"

#include <QCloseEvent>

#include "ui/qt_text.h"

namespace pellwin {

Tfoorlevo::Tfoorlevo(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("foorlevo");
  resize(1006, 672);
}

void Tfoorlevo::SetOrlevoCaption(const std::string& programName, bool format16) {
  format16_ = format16;
  setWindowTitle(ToQString(programName + " - Orlevo - " + dataFolder_));
}

void Tfoorlevo::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace pellwin
