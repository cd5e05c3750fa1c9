#pragma once
// What one statement of the aircraft database may cost: engine progress
// steps, milliseconds of its own, and, for the merge's look-ups, what is
// left of the feed tick's time for them. No engine here: the connection
// calls step() from its progress handler and reads the verdict.
//
//   budget.startTick();                        // a feed tick begins
//   budget.start(nowMs, /*tickBound=*/true);   // before the statement
//   ... progress handler: return budget.step(nowMs) ? 1 : 0;
//   ... commit hook: budget.committing(nowMs);
//   const auto stop = budget.finish(nowMs);     // after it ran
//
// A statement's own time ends where its commit begins: writing and syncing
// what it changed is the disk's time, the same for every file, and what it
// changed is bounded by the statement's own limits. The tick waits for the
// commit all the same, so the tick's time counts it.
// Times are a monotonic counter's milliseconds, passed in.
#include <cstdint>

namespace torvask {

struct AircraftDbLimits {
  int workSteps = 0;              // progress steps of one statement
  std::uint64_t statementMs = 0;  // time of one statement
  std::uint64_t tickMs = 0;       // time of all merge look-ups of one feed tick
};

class AircraftDbBudget {
 public:
  // Why a statement was, or should have been, stopped.
  enum class Stop { none, workSteps, statementTime, tickTime };

  explicit AircraftDbBudget(AircraftDbLimits limits) : limits_(limits) {}

  void startTick() { tickSpentMs_ = 0; }
  // The tick's time for look-ups is used up.
  bool tickSpent() const { return tickSpentMs_ >= limits_.tickMs; }

  // A statement begins; a tick-bound one also ends when the tick's time does.
  void start(std::uint64_t nowMs, bool tickBound);
  // One progress step of the running statement: true stops it.
  bool step(std::uint64_t nowMs);
  // The running statement's changes are about to be committed.
  void committing(std::uint64_t nowMs);
  // The statement ended. Its time, commit included, is charged to the tick
  // when it was tick bound. The result tells why it was stopped; a
  // statement that ran past its own time without being stopped (one step
  // can take long) counts as stopped by it.
  Stop finish(std::uint64_t nowMs);

 private:
  AircraftDbLimits limits_;
  std::uint64_t startMs_ = 0;
  std::uint64_t commitMs_ = 0;
  bool committing_ = false;
  std::uint64_t tickLeftMs_ = 0;  // at the start of a tick-bound statement
  std::uint64_t tickSpentMs_ = 0;
  int steps_ = 0;
  bool tickBound_ = false;
  Stop stop_ = Stop::none;
};

}  // namespace torvask
