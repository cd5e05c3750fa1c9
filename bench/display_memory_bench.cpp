// Memory and CPU of the assembled display while traffic flows: torvask's
// program with both radar windows shown, polling a decoder server on
// 127.0.0.1 that serves 2000 moving aircraft, ticked again and again (each
// tick polls, merges and draws both windows). Prints the resident size
// after a warm-up and in steps over the measured ticks, with the CPU time
// per frame of the whole process and of the main thread and the tick's
// "Cycle:" in each step, then the growth and that growth carried over to
// 30 minutes of the program's 2-second ticks. Needs a display: run it under
// xvfb-run, where Mesa draws in software.
//
//   display_memory_bench [warm-up ticks, default 40] [measured ticks, default 200]
#include <malloc.h>
#include <time.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "display/drawn_traffic.h"
#include "display/test_program_deps.h"
#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "traffic/core/feed_tick.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/traffic_shell.h"

using namespace torvask;

namespace {

constexpr int kAircraft = 2000;
constexpr int kTickMs = 2000;  // the main window's feed timer
constexpr double kTicksIn30Minutes = 30 * 60 * 1000.0 / kTickMs;
constexpr int kFramesPerTick = 2;  // one per radar window

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

double HeapMiB() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// CPU time of the whole process (the driver's threads too) and of the main
// thread, which runs the program.
struct CpuTimes {
  double processMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  double mainMs = CpuMs(CLOCK_THREAD_CPUTIME_ID);
};

void PrintStep(const char* what, const CpuTimes& since, int frames, std::int64_t cycleMs) {
  const CpuTimes now;
  std::printf("%s: resident %.1f MiB, heap %.1f MiB, CPU per frame %.1f ms (main thread %.1f ms), "
              "cycle %lld ms\n",
              what, ResidentMiB(), HeapMiB(), (now.processMs - since.processMs) / frames,
              (now.mainMs - since.mainMs) / frames, static_cast<long long>(cycleMs));
  std::fflush(stdout);
}

// Feed ticks as the main window's timer gives them, the served traffic
// 2 seconds further each time, with the events of the windows in between.
void RunTicks(TorvaskProgram& program, FakeDecoderServer& server, std::int64_t& elapsedMs, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    elapsedMs += kTickMs;
    server.setElapsedMs(elapsedMs);
    program.traffic().feedTick();
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

int Run(int warmUpTicks, int measuredTicks) {
  const std::filesystem::path dir = MakeTempFolder("display-memory-bench");
  setenv("TORVASK_HOME", dir.c_str(), 1);
  int result = 0;
  {
    RegistryStore registry(dir / "registry");
    ScriptedDialogs dialogs;
    demofeed::ScenarioOptions options;
    options.aircraftCount = kAircraft;
    FakeDecoderServer server(options);
    auto program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    if (!program->Create()) {
      std::fputs("the program did not start\n", stderr);
      result = 1;
    } else {
      PointServerOneAt(*program->app().configWindow(), server);
      for (int tag : {1, 2}) LookAtTheTraffic(*program->radar().window(tag), server, 1280, 1024);

      const Feed& feed = program->traffic().feed();
      std::int64_t elapsedMs = 0;
      CpuTimes start;
      RunTicks(*program, server, elapsedMs, warmUpTicks);
      const double rss0 = ResidentMiB(), heap0 = HeapMiB();
      PrintStep(("after " + std::to_string(warmUpTicks) + " warm-up ticks").c_str(), start,
                warmUpTicks * kFramesPerTick, feed.state().cycleMs);
      const CpuTimes measured;
      const int step = std::max(1, measuredTicks / 5);
      for (int done = 0; done < measuredTicks; done += step) {
        const int ticks = std::min(step, measuredTicks - done);
        start = CpuTimes();
        RunTicks(*program, server, elapsedMs, ticks);
        PrintStep(("  +" + std::to_string(done + ticks) + " ticks").c_str(), start, ticks * kFramesPerTick,
                  feed.state().cycleMs);
      }
      PrintStep(("all " + std::to_string(measuredTicks) + " measured ticks").c_str(), measured,
                measuredTicks * kFramesPerTick, feed.state().cycleMs);
      const double growth = ResidentMiB() - rss0, heapGrowth = HeapMiB() - heap0;
      std::printf("growth over %d ticks: resident %+.2f MiB, heap %+.2f MiB\n", measuredTicks, growth,
                  heapGrowth);
      std::printf("carried over to 30 minutes (%.0f ticks): resident %+.2f MiB\n", kTicksIn30Minutes,
                  growth / measuredTicks * kTicksIn30Minutes);
      dialogs.answerMessage(DialogButton::Yes);
      program->app().form1()->spbquitClick();
    }
    program.reset();
  }
  unsetenv("TORVASK_HOME");
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fputs("display_memory_bench needs a display: run it under xvfb-run -a\n", stderr);
    return 0;
  }
  const int warmUp = argc > 1 ? std::atoi(argv[1]) : 40;
  const int measured = argc > 2 ? std::atoi(argv[2]) : 200;
  PrepareSharedOpenGL();
  QApplication app(argc, argv);
  return Run(warmUp, measured);
}
