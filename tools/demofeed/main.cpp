// demofeed: serves the synthetic traffic scenario as a decoder server's
// aircraft table page, for demos of the display without a receiver.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demofeed/feed_server.h"
#include "demofeed/options.h"
#include "demofeed/scenario.h"

namespace {

std::mutex logMutex;

void LogLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(logMutex);
  std::fprintf(stderr, "demofeed: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = demofeed::ParseDemoFeedArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!args.error.empty()) {
    std::fprintf(stderr, "demofeed: %s\n\n%s", args.error.c_str(), demofeed::DemoFeedUsage().c_str());
    return 2;
  }
  if (args.options.help) {
    std::fputs(demofeed::DemoFeedUsage().c_str(), stdout);
    return 0;
  }

  // SIGINT and SIGTERM are taken by one waiting thread only; block them in
  // every thread before any is started. A shell starts background programs
  // with SIGINT ignored, and an ignored signal never reaches sigwait: take
  // the default action back first.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGUSR1);  // internal: the server ended on its own
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const demofeed::Scenario scenario(args.options.scenario);
  const auto start = std::chrono::steady_clock::now();
  demofeed::FeedServer server(
      scenario, args.options.server,
      [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
      },
      LogLine);
  if (!server.bind()) {
    LogLine(server.error());
    return 1;
  }
  LogLine("serving " + std::to_string(scenario.size()) + " aircraft at http://" + args.options.server.host +
          ":" + std::to_string(server.port()) + demofeed::PagePath(args.options.server.page));

  std::atomic<bool> signalled{false};
  std::thread signalWaiter([&server, &stopSignals, &signalled] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (signal == SIGINT || signal == SIGTERM) {
      signalled = true;
      LogLine(signal == SIGINT ? "SIGINT, stopping" : "SIGTERM, stopping");
    }
    server.stop();
  });
  server.run();
  // When the server ended on its own, wake the waiter so it can be joined.
  if (!signalled) pthread_kill(signalWaiter.native_handle(), SIGUSR1);
  signalWaiter.join();
  LogLine("stopped");
  return 0;
}
