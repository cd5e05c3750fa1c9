/*
 * CheckPassword relies on the retypeEnabled it is given instead of deriving it from stored, which
 * it reads only when no new password is being set.
 */
#include "tools/core/password_check.h"

namespace torvask {

bool PasswordRetypeEnabled(bool unlocked, const std::string& stored) {
  return unlocked && stored.empty();
}

PasswordOutcome CheckPassword(const PasswordEntry& e) {
  if (!e.unlocked || !e.retypeEnabled)
    return e.entry == e.stored ? PasswordOutcome::Ok : PasswordOutcome::Stay;
  return e.retype == e.entry ? PasswordOutcome::Store : PasswordOutcome::Stay;
}

}  // namespace torvask
