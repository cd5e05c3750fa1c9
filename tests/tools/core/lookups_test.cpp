/*
 * Checks look-ups that give no result whatever they are asked: the registration ones return false,
 * and the flight status one returns an empty text.
 */
#include "tools/core/lookups.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

TEST(LookupsTest, RegistrationLookUpsFindNothingAndTouchNothing) {
  for (const char* address : {"3C6444", "", "ZZZZZZ", "3C6444' OR 1=1"}) {
    SCOPED_TRACE(address);
    // Filled beforehand, so that a write to the checked fields would show.
    TGASDataset dataset{"A", "B", "C", "D", "E", "F"};
    EXPECT_FALSE(LookupGas(address, dataset));
    EXPECT_FALSE(LookupRegistrationDb(address, dataset));
    EXPECT_EQ(dataset.registration, "B");
    EXPECT_EQ(dataset.operatorname, "F");
  }
}

TEST(LookupsTest, FlightStatusAnswersWithTheEmptyText) {
  for (const char* flight : {"DLH4AB", "NIL", "", "nil"}) {
    SCOPED_TRACE(flight);
    // Starts non-empty to prove that the answer is cleared, while the statistics keep what they
    // held.
    std::string answer = "old";
    TFlightStats stats;
    stats.route = "kept";
    LookupFlightStatus(flight, true, false, answer, stats);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(stats.route, "kept");
  }
}

}  // namespace
