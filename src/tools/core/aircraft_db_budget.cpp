/*
 * Measures one database statement at a time: start() resets the verdict, step() and finish() set
 * it, and the tick's spent time adds up over tick-bound statements until startTick().
 */
#include "tools/core/aircraft_db_budget.h"

namespace torvask {

void AircraftDbBudget::start(std::uint64_t nowMs, bool tickBound) {
  startMs_ = nowMs;
  steps_ = 0;
  committing_ = false;
  stop_ = Stop::none;
  tickBound_ = tickBound;
  tickLeftMs_ = tickSpent() ? 0 : limits_.tickMs - tickSpentMs_;
}

bool AircraftDbBudget::step(std::uint64_t nowMs) {
  const std::uint64_t spentMs = nowMs - startMs_;
  // The count rises before the comparison, so with workSteps 100 the 101st step stops, while the
  // time limits already stop when reached exactly.
  if (++steps_ > limits_.workSteps)
    stop_ = Stop::workSteps;
  else if (spentMs >= limits_.statementMs)
    stop_ = Stop::statementTime;
  else if (tickBound_ && spentMs >= tickLeftMs_)
    stop_ = Stop::tickTime;
  return stop_ != Stop::none;
}

void AircraftDbBudget::committing(std::uint64_t nowMs) {
  // A repeated call keeps the first commit time.
  if (committing_) return;
  committing_ = true;
  commitMs_ = nowMs;
}

AircraftDbBudget::Stop AircraftDbBudget::finish(std::uint64_t nowMs) {
  const std::uint64_t statementMs = (committing_ ? commitMs_ : nowMs) - startMs_;
  if (tickBound_) tickSpentMs_ += nowMs - startMs_;
  if (stop_ == Stop::none && statementMs > limits_.statementMs) stop_ = Stop::statementTime;
  return stop_;
}

}  // namespace torvask
