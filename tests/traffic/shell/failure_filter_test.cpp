// The application's failure filter: once on, a failure that reaches the
// event loop is dropped and the loop goes on.
#include "traffic/shell/failure_filter.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace torvask;

TEST(FailureFilter, DropsFailuresOfEventHandlersOnceActive) {
  // This test makes its own application object; it needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "failure_filter_test";
  char* argv[] = {name, nullptr};
  FilteringApplication app(argc, argv);

  FailureFilter& filter = FailureFilter::Instance();
  filter.activate();
  ASSERT_TRUE(filter.active());

  int ranAfter = 0;
  QTimer::singleShot(0, [] { throw std::runtime_error("unhandled"); });
  QTimer::singleShot(0, [] { throw 42; });
  QTimer::singleShot(0, [&ranAfter] {
    ++ranAfter;
    QCoreApplication::quit();
  });
  app.exec();
  EXPECT_EQ(filter.dropped(), 2);
  EXPECT_EQ(ranAfter, 1);
}
