/*
 * Tests where the program looks for its folder and how names are turned into file names.
 * ProgramFolder starts from an environment variable and falls back to ExecutableFolder, and
 * ScopedEnv sets that variable for one block at a time. The SafeFileName tests cover percent
 * escapes, then the shortening of long names.
 */
#include "platform/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv may make the pointer from getenv
  // invalid. A null value removes the variable. Only the pointer to the name is kept, so the name
  // must outlive the object.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from being set to "".
  std::optional<std::string> old_;
};

constexpr const char* kVariable = "SKARNEL_TEST_PROGRAM_HOME";

}  // namespace

TEST(ProgramFolder, ExecutableFolderHoldsThisTest) {
  const fs::path folder = ExecutableFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(fs::exists(folder / "platform_program_folder_test")) << folder;
}

TEST(ProgramFolder, VariableOverridesWhenSetAndNotEmpty) {
  {
    ScopedEnv env(kVariable, nullptr);
    EXPECT_EQ(ProgramFolder(kVariable), ExecutableFolder());
  }
  {
    ScopedEnv env(kVariable, "");
    EXPECT_EQ(ProgramFolder(kVariable), ExecutableFolder());
  }
  {
    ScopedEnv env(kVariable, "/srv/skarnel/");
    EXPECT_EQ(ProgramFolder(kVariable), fs::path("/srv/skarnel"));
  }
  {
    // A relative value is taken from the current folder and its ".." is resolved.
    ScopedEnv env(kVariable, "data/../home");
    EXPECT_EQ(ProgramFolder(kVariable), (fs::current_path() / "home").lexically_normal());
  }
}

TEST(ProgramFolder, FolderWithSlashEndsInOneSlash) {
  EXPECT_EQ(FolderWithSlash("/opt/app"), "/opt/app/");
  EXPECT_EQ(FolderWithSlash("/opt/app/"), "/opt/app/");
  EXPECT_EQ(FolderWithSlash("/"), "/");
}

TEST(SafeFileName, EncodesEverythingThatCouldMisleadAPath) {
  struct Row {
    const char* name;
    const char* file;
  } rows[] = {
      {"quarvex.torvask.exe", "quarvex.torvask.exe"},
      {"..", "%2E."},
      {".hidden", "%2Ehidden"},
      {"a/b", "a%2Fb"},
      {"a\\b", "a%5Cb"},
      {"50%", "50%25"},
      {"sp ace", "sp%20ace"},
      {"\xB0", "%B0"},
      {"", "%"},
  };
  for (const Row& row : rows) EXPECT_EQ(SafeFileName(row.name), row.file) << "name: " << row.name;
}

TEST(SafeFileName, LongNamesAreShortenedAndStayDistinct) {
  const std::string a(300, 'x');
  std::string b = a;
  // The names differ only in their 300th character, far beyond the cut, so the shortened form must
  // depend on the whole name.
  b.back() = 'y';
  const std::string fa = SafeFileName(a), fb = SafeFileName(b);
  EXPECT_LE(fa.size(), 200u);
  EXPECT_NE(fa, fb);
  // A cut in the middle of an escape never leaves a broken "%X".
  const std::string slashes(150, '/');
  const std::string fs1 = SafeFileName("ab" + slashes);
  EXPECT_LE(fs1.size(), 200u);
  const std::size_t tilde = fs1.find('~');
  ASSERT_NE(tilde, std::string::npos);
  // "ab" takes two characters and each slash three, as "%2F", so a cut between escapes puts the
  // tilde at 2 + 3n.
  EXPECT_EQ((tilde - 2) % 3, 0u) << fs1;
}
