#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"

namespace fs = std::filesystem;

TEST(FolderWriteProblem, NamesTheSystemsReason) {
  const fs::path dir = MakeTempFolder("write-check");
  fs::create_directories(dir / "readonly");
  fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream(dir / "file") << "x";
  const struct {
    fs::path folder;
    std::string problem;
    bool skipAsRoot;  // the superuser writes where the bits say no
  } rows[] = {
      {dir, "", false},
      {dir / "missing", "No such file or directory", false},
      {dir / "file", "Not a directory", false},
      {dir / "readonly", "Permission denied", true},
  };
  for (const auto& row : rows) {
    if (row.skipAsRoot && ::geteuid() == 0) continue;
    EXPECT_EQ(FolderWriteProblem(row.folder), row.problem) << row.folder;
  }
  // The check leaves nothing behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::permissions(dir / "readonly", fs::perms::owner_all);
  fs::remove_all(dir);
}
