/*
 * Checks on real files in temporary folders whether a folder can be written to and whether a file
 * is replaced without leaving litter. The folder check answers with an empty string or with the
 * system's error text. The save is given a folder full of lookalike temporaries and may delete
 * only those of its own target whose process is gone. Each test lays out its files first, makes
 * its calls, and then compares what the folder holds.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "fixtures/temp_folder.h"

namespace fs = std::filesystem;

TEST(FolderWriteProblem, NamesTheSystemsReason) {
  const fs::path dir = MakeTempFolder("write-check");
  fs::create_directories(dir / "readonly");
  // Without the write bit the folder can still be listed and entered, but nothing can be created
  // in it.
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

TEST(WriteFileAtomically, RemovesTheTemporariesOfAKilledSaveOnly) {
  const fs::path dir = MakeTempFolder("stale-temps");
  const std::string dead = "999999999";  // beyond the system's largest process id
  const std::string mine = std::to_string(::getpid());
  // A stale name must match in full: the target's name, ".tmp", a process id and two numbers
  // joined by underscores. Process 1 usually belongs to another user, so being denied access to it
  // must not be taken for its absence.
  const std::set<std::string> kept = {
      "skarnel.ini",
      "skarnel.ini.tmp" + mine + "_0_1",       // this process may be saving it now
      "skarnel.ini.tmp1_0_1",                  // a process that runs
      "skarnel.ini.tmp" + dead + "_0",         // not our naming
      "skarnel.ini.tmp" + dead + "_0_1x",
      "skarnel.ini.tmpx" + dead + "_0_1",
      "skarnel.sbs.ini.tmp" + dead + "_0_1",  // another file's
      "other.tmp" + dead + "_0_1",
  };
  for (const std::string& name : kept) std::ofstream(dir / name) << "x";
  for (const std::string& name : {"skarnel.ini.tmp" + dead + "_0_1", "skarnel.ini.tmp" + dead + "_17_999999"})
    std::ofstream(dir / name) << std::string(1000, 'x');

  ASSERT_TRUE(WriteFileAtomically(dir / "skarnel.ini", "[main]\n"));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.insert(entry.path().filename().string());
  // Comparing whole sets also shows that the save left no temporary of its own.
  EXPECT_EQ(left, kept);
  std::string data;
  ASSERT_TRUE(ReadWholeFile(dir / "skarnel.ini", data));
  EXPECT_EQ(data, "[main]\n");
  fs::remove_all(dir);
}
