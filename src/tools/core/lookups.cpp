/*
 * Gives each look-up its fixed "nothing found" result; clearing `answer` removes text from an
 * earlier call.
 */
#include "tools/core/lookups.h"

namespace torvask {

bool LookupGas(const std::string&, TGASDataset&) { return false; }

bool LookupRegistrationDb(const std::string&, TGASDataset&) { return false; }

void LookupFlightStatus(const std::string&, bool, bool, std::string& answer, TFlightStats&) {
  answer.clear();
}

}  // namespace torvask
