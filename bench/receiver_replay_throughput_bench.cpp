// Throughput of the whole receiver as the program runs it: the main window
// (shown) with its receiver, both tuners on the replay device in lock-step
// (no capture buffer skipped), playing the sample recording in a loop. After
// a warm-up it counts the capture buffers both tuners completed over a span of
// wall time and the CPU time of the whole process (every thread), and prints
// samples per CPU-second, with the share of the GUI thread (demodulation,
// frame path, list) and of the other threads (the two readers, servers).
// Run it under a virtual display (xvfb-run), pinned to cores (taskset) and
// alternated with the build it is compared with.
//
//   receiver_replay_throughput_bench [--list=0|1] [SECONDS, default 10]
//     --list=1 (default): "List" down, every accepted frame is a list line;
//     --list=0: the aircraft list, frames decoded into the table.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "receiver/app/main_window.h"
#include "receiver/device/capture_ring.h"
#include "receiver/device/replay_device.h"

using namespace pellwin;
namespace fs = std::filesystem;

namespace {

constexpr double kPairsPerBuffer = CaptureRing::kBufferSize / 2.0;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds of one thread of this process, from /proc (user + system).
double ThreadCpuSeconds(const std::string& tid) {
  std::ifstream in("/proc/self/task/" + tid + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {  // field 3 is the state
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) {
      stime = std::strtoull(field.c_str(), nullptr, 10);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of every thread by thread id.
std::map<std::string, double> ThreadsCpuSeconds() {
  std::map<std::string, double> threads;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
    const std::string tid = entry.path().filename().string();
    threads[tid] = ThreadCpuSeconds(tid);
  }
  return threads;
}

std::string ThreadName(const std::string& tid) {
  std::ifstream in("/proc/self/task/" + tid + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

std::uint64_t BuffersCompleted(TForm1& window) {
  return window.session().ring(kTunerA).completed() + window.session().ring(kTunerB).completed();
}

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool listDown = true;
  int seconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list=0") == 0) listDown = false;
    else if (std::strcmp(argv[i], "--list=1") == 0) listDown = true;
    else if (std::atoi(argv[i]) > 0) seconds = std::atoi(argv[i]);
    else {
      std::printf("receiver_replay_throughput_bench [--list=0|1] [SECONDS, default 10]\n");
      return 2;
    }
  }

  const fs::path folder = MakeTempFolder("replay_throughput");
  std::ofstream(folder / "pellwin.ini") << "[sdr]\nlist=" << (listDown ? 1 : 0) << "\n";
  ReplayOptions replay;
  replay.files = {SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin"};
  replay.pace = ReplayPace::Lockstep;
  ScriptedDialogs dialogs;
  ReceiverWindowSetup setup;
  setup.dialogs = &dialogs;
  setup.clock = &DefaultClock();
  setup.programFolder = folder;
  setup.args = {"-nonag", "-portbase=23200"};
  setup.receiver = MakeReceiver(setup, std::make_unique<ReplayDevice>(replay), QHostAddress::LocalHost);
  int status = 0;
  {
    TForm1 window(std::move(setup));
    window.setQuit([] {});
    window.session().setLibraryCheck([](const char*) { return true; });
    window.InitForm();
    window.show();
    window.BitBtn1Click(false);
    if (!window.started()) {
      std::printf("START failed:\n");
      for (const std::string& line : window.listLines()) std::printf("  %s\n", line.c_str());
      status = 1;
    } else {
      RunEventLoopFor(3000);  // warm-up: the first buffers, the first statistics tick

      const std::uint64_t buffers0 = BuffersCompleted(window);
      const std::uint64_t listChanges0 = window.receiver().list().revision();
      const double cpu0 = ProcessCpuSeconds();
      const auto threads0 = ThreadsCpuSeconds();
      QElapsedTimer wall;
      wall.start();
      RunEventLoopFor(seconds * 1000);
      const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
      const double cpu = ProcessCpuSeconds() - cpu0;
      const auto threads = ThreadsCpuSeconds();
      const std::string gui = std::to_string(getpid());
      const std::uint64_t buffers = BuffersCompleted(window) - buffers0;
      const std::uint64_t listChanges = window.receiver().list().revision() - listChanges0;
      const double samples = static_cast<double>(buffers) * kPairsPerBuffer;

      std::printf("list=%d  wall %.1f s  buffers %llu (both tuners)  samples %.0f\n", listDown ? 1 : 0,
                  wallSeconds, static_cast<unsigned long long>(buffers), samples);
      std::printf("  CPU %.2f s, %.0f%% of one core; by thread:", cpu, 100.0 * cpu / wallSeconds);
      for (const auto& [tid, total] : threads) {
        const auto before = threads0.find(tid);
        const double used = total - (before == threads0.end() ? 0.0 : before->second);
        if (used >= 0.01) {
          std::printf(" %s%s %.2f s", tid == gui ? "GUI " : "", ThreadName(tid).c_str(), used);
        }
      }
      std::printf("\n");
      std::printf("  samples per CPU-second: %.3g  (%.1fx real time of both tuners)\n", samples / cpu,
                  samples / cpu / 4'000'000.0);
      std::printf("  list changes per buffer: %.0f\n", static_cast<double>(listChanges) / static_cast<double>(buffers));
      std::printf("  overruns A %llu B %llu\n",
                  static_cast<unsigned long long>(window.session().ring(kTunerA).overruns()),
                  static_cast<unsigned long long>(window.session().ring(kTunerB).overruns()));
    }
    window.closeWithoutAsking();
  }
  fs::remove_all(folder);
  return status;
}
