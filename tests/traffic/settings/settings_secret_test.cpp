/*
 * Exercises passwords stored under a key that lives in a file: the round trip, the mode and size
 * of the key file, plain and empty values passed through, and the empty result for a wrong key or
 * a damaged value. Each test has a fresh folder, and the key file appears with the first non-empty
 * value protected.
 */
#include "traffic/settings/settings_secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace {

class SettingsSecretTest : public testing::Test {
 protected:
  // A folder of its own: the same case may run at once in another process
  // (the whole program also runs shuffled).
  void SetUp() override { dir_ = MakeTempFolder("settings_secret"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // SetUp does not make the "skarnel" folder, so protecting a value has to create the parent
  // folder as well as the key file.
  std::filesystem::path keyFile() const { return dir_ / "skarnel" / "settings.key"; }

  std::filesystem::path dir_;
};

TEST_F(SettingsSecretTest, ProtectedValueHidesThePasswordAndReadsBack) {
  SettingsSecret secret(keyFile());
  const std::string stored = secret.protect("geheim123");
  EXPECT_EQ(stored.rfind("enc:", 0), 0u);
  EXPECT_EQ(stored.find("geheim"), std::string::npos);
  EXPECT_NE(secret.protect("geheim123"), stored) << "a fresh nonce every time";
  // The second object shares only the key file with the first, so this shows that the key is read
  // back from disk.
  EXPECT_EQ(SettingsSecret(keyFile()).unprotect(stored), "geheim123");
}

TEST_F(SettingsSecretTest, KeyFileOnlyTheUserCanRead) {
  SettingsSecret secret(keyFile());
  secret.protect("x");
  struct stat st {};
  ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(keyFile()), 32u);
}

TEST_F(SettingsSecretTest, PlainValuesOfOlderFilesReadAsTheyStand) {
  SettingsSecret secret(keyFile());
  EXPECT_EQ(secret.unprotect("oldpassword"), "oldpassword");
  EXPECT_EQ(secret.unprotect(""), "");
  EXPECT_EQ(secret.protect(""), "");
  EXPECT_FALSE(std::filesystem::exists(keyFile())) << "no key made for nothing";
}

TEST_F(SettingsSecretTest, ValueOfAnotherKeyOrDamagedGivesNoPassword) {
  const std::string stored = SettingsSecret(keyFile()).protect("geheim");
  SettingsSecret other(dir_ / "other.key");
  // Protecting a value gives other.key a key of its own, so the next line tests a wrong key and
  // not a missing one.
  other.protect("y");
  EXPECT_EQ(other.unprotect(stored), "");
  std::string damaged = stored;
  // The replacement is sure to differ from what stood there: 'A' becomes 'B', anything else
  // becomes 'A'.
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_EQ(SettingsSecret(keyFile()).unprotect(damaged), "");
  EXPECT_EQ(SettingsSecret(keyFile()).unprotect("enc:"), "");
}

TEST_F(SettingsSecretTest, LongPasswordsSpanSeveralKeyStreamBlocks) {
  const std::string plain(100, 'p');
  SettingsSecret secret(keyFile());
  EXPECT_EQ(secret.unprotect(secret.protect(plain)), plain);
}

}  // namespace
