#pragma once
// CPU time, for tests that tell a thread waiting for input from one that
// spins. A spinning thread gets the share of a core that the machine gives
// it, so what a thread used is compared with what a busy thread of the test
// got meanwhile, not with the time on the clock: the comparison holds on an
// idle machine and on a busy one alike.
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace cpu_time {

// What the busy thread of the test uses before the others are looked at.
inline constexpr double kReferenceMs = 300;

// CPU time a thread of this process has used, in ms.
inline double ThreadMs(pthread_t thread) {
  clockid_t clock{};
  timespec used{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
  return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// CPU time (user and system) a process has used, in ms; from the kernel's
// counts in clock ticks.
inline double ProcessMs(long long pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks: the fields are counted after it.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  for (int i = 3; i < 14 && fields >> field; ++i) {
  }
  unsigned long long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) * 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Keeps a thread of its own busy until it has used kReferenceMs of CPU time:
// about what any spinning thread of the same priority gets meanwhile.
inline void RunBusyReference() {
  std::thread busy([] {
    const pthread_t self = pthread_self();
    while (ThreadMs(self) < kReferenceMs) {
    }
  });
  busy.join();
}

}  // namespace cpu_time
