#pragma once
// The display-lock password window's decisions, without the window: whether
// a new password can be set when it shows, and what "OK" does with the
// stored password, the entry and the retyped entry.
#include <string>

namespace torvask {

// The retype field is open only to set a first password: the lock is open
// and no password is stored.
bool PasswordRetypeEnabled(bool unlocked, const std::string& stored);

enum class PasswordOutcome {
  Stay,   // wrong entry, or two different entries: the window stays open
  Ok,     // the entry matches the stored password
  Store,  // a new password: store the entry, then close with OK
};

struct PasswordEntry {
  bool unlocked = true;        // the display lock is open
  bool retypeEnabled = false;  // as the window showed it
  std::string stored;          // unscrambled; empty when none is set
  std::string entry;           // Edit1
  std::string retype;          // Edit2
};

// Exact, case-sensitive comparisons; an empty stored password is matched by
// an empty entry.
PasswordOutcome CheckPassword(const PasswordEntry& e);

}  // namespace torvask
