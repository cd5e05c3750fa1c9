#pragma once
// The application's failure filter: once the start-up has switched it on,
// a failure (exception) that reaches the event loop unhandled is dropped
// without a message and the program goes on. Before that, failures end the
// program as usual.
#include <QApplication>
#include <atomic>

namespace torvask {

class FailureFilter {
 public:
  static FailureFilter& Instance();
  void activate() { active_ = true; }
  bool active() const { return active_; }
  int dropped() const { return dropped_; }
  void countDropped() { ++dropped_; }

 private:
  std::atomic<bool> active_{false};
  std::atomic<int> dropped_{0};
};

// The program's application object: every event goes through the filter.
class FilteringApplication : public QApplication {
  Q_OBJECT
 public:
  FilteringApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace torvask
