// Entry point of the tests that need a QApplication (windows, timers,
// sockets on the event loop). The tests run under xvfb-run.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
