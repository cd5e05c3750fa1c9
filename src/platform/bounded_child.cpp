#include "platform/bounded_child.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The caller's address space now, read before the fork: the child's cap is
// what it already has plus its allowance.
rlim_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunChild(const ChildLimits& limits, rlim_t addressSpace, int answerFd,
                           const std::function<int(int)>& work) {
  std::signal(SIGXCPU, SIG_DFL);
  std::signal(SIGPIPE, SIG_DFL);
  const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
  const rlimit noCore{0, 0};
  const rlimit space{addressSpace, addressSpace};
  ::setrlimit(RLIMIT_CPU, &cpu);
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::setrlimit(RLIMIT_AS, &space);
  int status = 125;
  try {
    status = work(answerFd);
  } catch (...) {
  }
  ::_exit(status);
}

// Reads the answer until the child closes the pipe, the deadline passes or
// the answer passes its cap; true when the whole answer came.
bool ReadAnswer(int fd, Clock::time_point deadline, std::size_t cap, std::string& answer) {
  char buf[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
    if (polled < 0 && errno != EINTR) return false;
    if (polled <= 0) continue;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return n == 0;
    if (answer.size() + static_cast<std::size_t>(n) > cap) return false;
    answer.append(buf, static_cast<std::size_t>(n));
  }
}

// The child's status once it has ended: waits for its exit until the
// deadline (it closed the pipe, so it is ending), then kills it.
int Reap(pid_t pid, Clock::time_point deadline, bool kill) {
  int status = 0;
  while (!kill) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return status;
    if (got < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) break;
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

}  // namespace

ChildEnd RunInBoundedChild(const ChildLimits& limits, const std::function<int(int answerFd)>& work) {
  ChildEnd end;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return end;
  const rlim_t addressSpace = AddressSpaceNow() + static_cast<rlim_t>(limits.addedAddressSpace);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(limits, addressSpace, fds[1], work);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return end;
  }
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const bool whole = ReadAnswer(fds[0], deadline, limits.answerBytes, end.answer);
  ::close(fds[0]);
  const int status = Reap(pid, deadline, !whole);
  if (whole && WIFEXITED(status)) {
    end.how = ChildEnd::How::Exited;
    end.exitStatus = WEXITSTATUS(status);
  } else {
    end.how = ChildEnd::How::OverLimit;
    end.answer.clear();
  }
  return end;
}
