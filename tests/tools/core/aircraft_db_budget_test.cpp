#include "tools/core/aircraft_db_budget.h"

#include <gtest/gtest.h>

#include <optional>

using namespace torvask;

namespace {

// What one statement costs its own time and the tick's: the commit's
// writing is not the statement's, but the tick waits for it.
TEST(AircraftDbBudgetTest, TheTickCountsTheCommitAndTheStatementDoesNot) {
  struct Case {
    const char* name;
    bool tickBound;
    std::optional<std::uint64_t> commitAtMs;  // none: nothing committed
    std::uint64_t endMs;
    AircraftDbBudget::Stop wantStop;
    bool wantTickSpent;
  };
  using Stop = AircraftDbBudget::Stop;
  const Case cases[] = {
      {"200 ms and a commit of 500 ms", true, 200, 700, Stop::none, true},
      {"200 ms and a commit of 300 ms", true, 200, 500, Stop::none, false},
      {"400 ms of its own", true, std::nullopt, 400, Stop::statementTime, false},
      {"not one of the tick's", false, 200, 700, Stop::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AircraftDbBudget budget({1000, 300, 600});
    budget.startTick();
    budget.start(0, c.tickBound);
    if (c.commitAtMs) budget.committing(*c.commitAtMs);
    EXPECT_EQ(budget.finish(c.endMs), c.wantStop);
    EXPECT_EQ(budget.tickSpent(), c.wantTickSpent);
  }
}

}  // namespace
