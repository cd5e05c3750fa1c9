#include "platform/bounded_child.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace {

int Write(int fd, const std::string& text) {
  return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}

// The exit status of a child whose allocation fails: 125 from the failed
// allocation's exception, or the sanitizer's own status.
constexpr int kAnyFailure = -2;

// A child that works, spins or talks too long ends in its limits, and none
// is left behind. Each row's wall deadline lies far beyond what it takes on
// a busy machine (a sanitizer's report of the failed allocation, with its
// symbolizer, takes seconds there): its limit is another.
TEST(BoundedChildTest, EveryChildEndsInItsLimitsAndIsReaped) {
  constexpr int kRoomyMs = 120000;
  const struct {
    const char* name;
    std::function<int(int)> work;
    ChildEnd::How how;
    int status;
    std::string answer;
    int wallMilliseconds;
  } rows[] = {
      {"answers", [](int fd) { return Write(fd, "page"); }, ChildEnd::How::Exited, 0, "page", kRoomyMs},
      {"fails", [](int fd) { return Write(fd, "half") + 6; }, ChildEnd::How::Exited, 6, "half", kRoomyMs},
      {"spins past its CPU time", [](int) {
         volatile unsigned spin = 0;
         for (;;) spin = spin + 1u;
         return 0;
       },
       ChildEnd::How::OverLimit, -1, "", kRoomyMs},
      {"talks too long", [](int fd) { return Write(fd, std::string(5000, 'x')); }, ChildEnd::How::OverLimit, -1, "",
       kRoomyMs},
      {"asks for more memory than allowed",
       [](int fd) {
         std::vector<char> big(256u << 20, 'x');
         return Write(fd, std::string(1, big.back()));
       },
       ChildEnd::How::Exited, kAnyFailure, "", kRoomyMs},
  };
  for (const auto& row : rows) {
    ChildLimits limits;
    limits.cpuSeconds = 1;
    limits.wallMilliseconds = row.wallMilliseconds;
    limits.answerBytes = 1000;
    limits.addedAddressSpace = 64u << 20;
    const ChildEnd end = RunInBoundedChild(limits, row.work);
    EXPECT_EQ(end.how, row.how) << row.name;
    if (row.how == ChildEnd::How::Exited && row.status == kAnyFailure) {
      EXPECT_NE(end.exitStatus, 0) << row.name;
    } else if (row.how == ChildEnd::How::Exited) {
      EXPECT_EQ(end.exitStatus, row.status) << row.name;
    }
    EXPECT_EQ(end.answer, row.answer) << row.name;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << row.name << ": a child is left";
    EXPECT_EQ(errno, ECHILD) << row.name;
  }
}

// The caller waits for a child that neither works nor ends until the wall
// deadline, not much longer: the details window is frozen for that time.
// The bound leaves a busy machine seconds for the kill and the reaping.
TEST(BoundedChildTest, ASleepingChildIsKilledAtItsDeadline) {
  ChildLimits limits;
  limits.wallMilliseconds = 1000;
  const auto start = std::chrono::steady_clock::now();
  const ChildEnd end = RunInBoundedChild(limits, [](int) {
    for (;;) ::pause();
    return 0;
  });
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(end.how, ChildEnd::How::OverLimit);
  EXPECT_GE(waited.count(), 1000);
  EXPECT_LT(waited.count(), 8000);
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
