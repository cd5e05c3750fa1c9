#include "traffic/shell/failure_filter.h"

namespace torvask {

FailureFilter& FailureFilter::Instance() {
  static FailureFilter filter;
  return filter;
}

bool FilteringApplication::notify(QObject* receiver, QEvent* event) {
  FailureFilter& filter = FailureFilter::Instance();
  if (!filter.active()) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    filter.countDropped();
    return false;
  }
}

}  // namespace torvask
