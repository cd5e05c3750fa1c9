/*
 * Builds the table of settings rows for a fixed program folder and checks its rules: each named
 * key appears once and has a holder or is read-only, numbered ranges expand in full, folder
 * defaults follow the folder passed in, and six password keys carry the protected flag. Each test
 * builds its own table through one helper, so no test depends on what another did.
 */
#include "traffic/settings/settings_inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

using namespace torvask;

namespace {

std::string Lower(std::string s) {
  // std::tolower takes an unsigned char value or EOF; a negative char passed as it stands would be
  // undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<SettingsRow> Inventory() { return BuildSettingsInventory({"/opt/skarnel/"}); }

TEST(SettingsInventory, EveryKeyOnceWithSomewhereToGo) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const SettingsRow& row : Inventory()) {
    if (row.key.empty()) {
      EXPECT_TRUE(row.action) << "a row without key is a step of the load";
      continue;
    }
    // Names are compared in lower case, so two spellings of one key that differ only in case count
    // as a repeat; insert then returns false in its second member.
    EXPECT_TRUE(seen.insert({Lower(row.section), Lower(row.key)}).second)
        << "[" << row.section << "] " << row.key << " twice";
    const bool holder = row.target.kind != TargetKind::None || row.load || row.save || row.hasFixedSave;
    EXPECT_TRUE(holder || (row.flags & kReadOnly)) << "[" << row.section << "] " << row.key;
    EXPECT_FALSE((row.flags & kReadOnly) && (row.flags & kWriteOnly)) << row.key;
  }
}

TEST(SettingsInventory, RangesExpandToEveryKey) {
  std::map<std::string, int> perSection;
  for (const SettingsRow& row : Inventory())
    if (!row.key.empty()) ++perSection[row.section];
  // The sums keep the shape of the ranges: "ssr" is 28 + 6 + 3 = 37 keys, "position" is 2 * 23 =
  // 46.
  const std::pair<const char*, int> expected[] = {
      {"ssr", 4 * 7 + 6 + 3},          // per station, six boxes, squawk1, same, minhits
      {"outlines", 2 * 31},            // enabled-radar1-0 .. enabled-radar2-30
      {"waypoints", 2 * 31},
      {"colors", 2 * 51 + 2 * 13},     // list marks and user texts (the colour values live apart)
      {"position", 2 * (3 + 4 * 5)},   // z, x, y and four boxes of five keys
      {"tcp", 18 + 4},
      {"button1", 15},
  };
  // A section the inventory lacks reads as 0 here, so it fails with its name instead of being
  // passed over.
  for (const auto& [section, count] : expected) EXPECT_EQ(perSection[section], count) << section;
}

TEST(SettingsInventory, DefaultsThatFollowTheProgramFolder) {
  std::map<std::string, std::string> defaults;
  for (const SettingsRow& row : Inventory()) defaults[row.section + "/" + row.key] = row.def;
  EXPECT_EQ(defaults["sql/dir"], "/opt/skarnel/");
  EXPECT_EQ(defaults["main/savejpg"], "/opt/skarnel/skarnel-img");
  EXPECT_EQ(defaults["main/savebst"], "/opt/skarnel/skarnel-bst");
  EXPECT_EQ(defaults["script/openscript"], "/opt/skarnel/skarnel-scripts");
}

TEST(SettingsInventory, PasswordsAndOnlyThoseAreProtected) {
  std::set<std::string> protectedKeys;
  for (const SettingsRow& row : Inventory())
    if (row.flags & kProtected) protectedKeys.insert(row.section + "/" + row.key);
  // Whole sets are compared, so one protected key too many fails just as a missing one does.
  EXPECT_EQ(protectedKeys, (std::set<std::string>{"mini/pwd1", "mini/pwd2", "mini/pwd3", "mini/proxypwd1",
                                                  "mini/proxypwd2", "mini/proxypwd3"}));
}

}  // namespace
