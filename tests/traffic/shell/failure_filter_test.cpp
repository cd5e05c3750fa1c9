// The application's failure filter: once on, a failure that reaches the
// event loop is dropped and the loop goes on, and written to the program's
// fault log once.
#include "traffic/shell/failure_filter.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fixtures/temp_folder.h"
#include "platform/clock.h"
#include "platform/fault_log.h"

using namespace torvask;

TEST(FailureFilter, DropsFailuresOfEventHandlersOnceActive) {
  // This test makes its own application object; it needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "failure_filter_test";
  char* argv[] = {name, nullptr};
  FilteringApplication app(argc, argv);

  const std::filesystem::path dir = MakeTempFolder("failure_filter");
  const std::filesystem::path logFile = dir / "error.log";
  std::ostringstream err;
  FakeClock clock;
  FaultLog log(logFile, err, clock);

  FailureFilter& filter = FailureFilter::Instance();
  filter.setLog(&log);
  filter.activate();
  ASSERT_TRUE(filter.active());

  int ranAfter = 0;
  // The same failure twice (a handler broken for good) is written once.
  QTimer::singleShot(0, [] { throw std::runtime_error("no control GLForm2.cbqnh"); });
  QTimer::singleShot(0, [] { throw std::runtime_error("no control GLForm2.cbqnh"); });
  QTimer::singleShot(0, [] { throw 42; });
  QTimer::singleShot(0, [&ranAfter] {
    ++ranAfter;
    QCoreApplication::quit();
  });
  app.exec();
  filter.setLog(nullptr);
  EXPECT_EQ(filter.dropped(), 3);
  EXPECT_EQ(ranAfter, 1);

  std::ifstream in(logFile);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto count = [](const std::string& in, const std::string& text) {
    std::size_t n = 0;
    for (auto at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) ++n;
    return n;
  };
  for (const std::string& out : {written, err.str()}) {
    EXPECT_EQ(count(out, "event handler: no control GLForm2.cbqnh"), 1u) << out;
    EXPECT_EQ(count(out, "event handler: unknown failure"), 1u) << out;
  }
  std::filesystem::remove_all(dir);
}
