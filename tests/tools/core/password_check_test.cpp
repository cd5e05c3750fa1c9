/*
 * Checks the two decisions behind a password prompt: whether the retype field can be used, and
 * whether OK stores the entry, accepts it or keeps the prompt open. Both are plain functions, so
 * no window is needed.
 */
#include <gtest/gtest.h>

#include "tools/core/password_check.h"

using namespace torvask;

namespace {

TEST(PasswordCheckTest, RetypeOnlyToSetAFirstPassword) {
  EXPECT_TRUE(PasswordRetypeEnabled(true, ""));
  EXPECT_FALSE(PasswordRetypeEnabled(true, "secret"));
  EXPECT_FALSE(PasswordRetypeEnabled(false, ""));
}

TEST(PasswordCheckTest, OkDecisions) {
  struct Case {
    const char* name;
    PasswordEntry entry;
    PasswordOutcome outcome;
  };
  using O = PasswordOutcome;
  // With the second flag set, the entry is compared with its retype; otherwise with the stored
  // password. Two empty texts match in both cases.
  const Case cases[] = {
      {"set", {true, true, "", "abc", "abc"}, O::Store},
      {"set, retyped differently", {true, true, "", "abc", "abd"}, O::Stay},
      {"set, empty both", {true, true, "", "", ""}, O::Store},
      {"check while open", {true, false, "abc", "abc", ""}, O::Ok},
      {"check is case-sensitive", {true, false, "abc", "ABC", ""}, O::Stay},
      {"locked, right", {false, false, "abc", "abc", ""}, O::Ok},
      {"locked, wrong", {false, false, "abc", "abx", ""}, O::Stay},
      {"locked, empty stored, empty entry", {false, false, "", "", ""}, O::Ok},
      {"locked, empty stored, an entry", {false, false, "", "x", ""}, O::Stay},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPassword(c.entry), c.outcome) << c.name;
}

}  // namespace
