#pragma once
// Work that input from outside could make endless or huge, done in a child
// process of its own that the caller outlives: the child gets a CPU-time
// limit and a cap on the address space it may add, hands its answer back
// through a pipe, and is killed when it passes its wall-clock deadline or
// its answer grows past its cap. The caller blocks until the child has
// ended and has been reaped, never past the deadline by more than the
// kill takes; no child is left behind.
//
// The work runs in a copy of the caller made by fork(): in a program with
// more threads it must do plain work only (no locks another thread may
// hold, no GUI toolkit), and it never returns to the caller's code: the
// child ends with _exit and the work's result as its exit status.
#include <cstddef>
#include <functional>
#include <string>

struct ChildLimits {
  int cpuSeconds = 1;                 // CPU time of the child, enforced by the system
  int wallMilliseconds = 3000;        // then the caller kills it
  std::size_t answerBytes = 1 << 20;  // a longer answer ends the child
  std::size_t addedAddressSpace = 1u << 30;
};

struct ChildEnd {
  enum class How { Exited, OverLimit, Failed };
  How how = How::Failed;  // OverLimit: killed for time, answer size or a signal
  int exitStatus = -1;    // when Exited
  std::string answer;     // what the child wrote
};

// `work` gets the descriptor to write the answer to; what it returns (0 to
// 124) is the child's exit status, an exception (memory past the cap) ends
// it with 125. Failed: no child could be made.
ChildEnd RunInBoundedChild(const ChildLimits& limits, const std::function<int(int answerFd)>& work);
