#pragma once
// The application's failure filter: once the start-up has switched it on,
// a failure (exception) that reaches the event loop unhandled is dropped
// without a message box and the program goes on; it is written to the
// program's fault log when one is set, so a broken handler leaves a trace.
// Before that, failures end the program as usual.
#include <QApplication>
#include <atomic>

class FaultLog;

namespace torvask {

class FailureFilter {
 public:
  static FailureFilter& Instance();
  void activate() { active_ = true; }
  bool active() const { return active_; }
  int dropped() const { return dropped_; }
  // The log of the program that runs the event loop; cleared by its owner
  // before the log goes. Set and read on the GUI thread only.
  void setLog(FaultLog* log) { log_ = log; }
  FaultLog* log() const { return log_; }
  // Counts a failure being handled and writes it to the log (inside a catch).
  void dropCaught();

 private:
  std::atomic<bool> active_{false};
  std::atomic<int> dropped_{0};
  FaultLog* log_ = nullptr;
};

// The program's application object: every event goes through the filter.
class FilteringApplication : public QApplication {
  Q_OBJECT
 public:
  FilteringApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace torvask
