/*
 * Wraps Qt's event delivery so that, once the shared filter is active, an exception from a handler
 * is counted, logged if possible and answered with false, meaning not handled.
 */
#include "traffic/shell/failure_filter.h"

#include "platform/fault_log.h"

namespace torvask {

FailureFilter& FailureFilter::Instance() {
  static FailureFilter filter;
  return filter;
}

void FailureFilter::dropCaught() {
  ++dropped_;
  if (log_) log_->reportCaught("event handler");
}

bool FilteringApplication::notify(QObject* receiver, QEvent* event) {
  FailureFilter& filter = FailureFilter::Instance();
  // Checked before delivery, so an event whose own handler activates the filter is not covered
  // itself; events delivered after that are.
  if (!filter.active()) return QApplication::notify(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    filter.dropCaught();
    return false;
  }
}

}  // namespace torvask
