#include "platform/bounded_child.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

int Write(int fd, const std::string& text) {
  return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}

// The exit status of a child whose allocation fails: 125 from the failed
// allocation's exception, or the sanitizer's own status.
constexpr int kAnyFailure = -2;

// A child that works, sleeps, spins or talks too long ends in its limits,
// and none is left behind.
TEST(BoundedChildTest, EveryChildEndsInItsLimitsAndIsReaped) {
  ChildLimits limits;
  limits.cpuSeconds = 1;
  limits.wallMilliseconds = 2000;
  limits.answerBytes = 1000;
  limits.addedAddressSpace = 64u << 20;
  const struct {
    const char* name;
    std::function<int(int)> work;
    ChildEnd::How how;
    int status;
    std::string answer;
  } rows[] = {
      {"answers", [](int fd) { return Write(fd, "page"); }, ChildEnd::How::Exited, 0, "page"},
      {"fails", [](int fd) { return Write(fd, "half") + 6; }, ChildEnd::How::Exited, 6, "half"},
      {"sleeps past the deadline", [](int) { for (;;) ::pause(); return 0; }, ChildEnd::How::OverLimit, -1, ""},
      {"spins past its CPU time", [](int) {
         volatile unsigned spin = 0;
         for (;;) spin = spin + 1u;
         return 0;
       },
       ChildEnd::How::OverLimit, -1, ""},
      {"talks too long", [](int fd) { return Write(fd, std::string(5000, 'x')); }, ChildEnd::How::OverLimit, -1, ""},
      {"asks for more memory than allowed",
       [](int fd) {
         std::vector<char> big(256u << 20, 'x');
         return Write(fd, std::string(1, big.back()));
       },
       ChildEnd::How::Exited, kAnyFailure, ""},
  };
  for (const auto& row : rows) {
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

}  // namespace
