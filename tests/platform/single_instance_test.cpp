/*
 * Tests a named mark, kept as a lock file in a folder, that one holder at a time can have. The
 * tests take the same mark twice in one process and then across a fork, and check that it becomes
 * free when its holder goes away. The rest cover file names, a missing folder, a symbolic link in
 * place of the lock file and the default folder.
 */
#include "platform/single_instance.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "folder_fixture.h"

namespace fs = std::filesystem;

namespace {

using SingleInstanceTest = FolderFixture;

}  // namespace

TEST_F(SingleInstanceTest, SecondHolderFailsUntilTheFirstDies) {
  auto first = std::make_unique<SingleInstance>("quarvex.torvask.exe", folder_);
  ASSERT_TRUE(first->acquired());
  EXPECT_EQ(first->lockFile(), folder_ / "quarvex.torvask.exe.lock");
  {
    // Both objects live in the same process, so the lock must belong to the object that took it
    // and not to the process as a whole.
    SingleInstance second("quarvex.torvask.exe", folder_);
    EXPECT_EQ(second.state(), SingleInstance::State::HeldElsewhere);
    EXPECT_TRUE(second.anotherInstanceRuns());
  }
  SingleInstance other("another.name", folder_);
  EXPECT_TRUE(other.acquired());
  first.reset();
  SingleInstance third("quarvex.torvask.exe", folder_);
  EXPECT_TRUE(third.acquired());
}

TEST_F(SingleInstanceTest, LockOfAnEndedProcessIsFree) {
  // One pipe carries the child's result to the parent, the other the signal that lets the child
  // end.
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child takes the mark, reports, and ends (without unwinding) when told.
    SingleInstance mark("shared.mark", folder_);
    const char state = mark.acquired() ? 'A' : 'F';
    (void)!::write(toParent[1], &state, 1);
    // Blocks until the parent writes, which keeps the mark held while the parent tests it.
    char go;
    (void)!::read(toChild[0], &go, 1);
    ::_exit(0);
  }
  char state = 0;
  // Waiting for this byte makes sure that the child has tried for the mark before the parent does.
  ASSERT_EQ(::read(toParent[0], &state, 1), 1);
  EXPECT_EQ(state, 'A');
  {
    SingleInstance mark("shared.mark", folder_);
    EXPECT_TRUE(mark.anotherInstanceRuns());
  }
  const char go = 'g';
  (void)!::write(toChild[1], &go, 1);
  int status = 0;
  // The child must have ended before the mark is tried again, or the last check would depend on
  // timing.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
  SingleInstance mark("shared.mark", folder_);
  EXPECT_TRUE(mark.acquired());
}

TEST_F(SingleInstanceTest, NamesBecomeSafeFileNames) {
  SingleInstance mark("../x/y", folder_);
  ASSERT_TRUE(mark.acquired());
  // The slashes of the name must not lead out of the folder or into a subfolder.
  EXPECT_EQ(mark.lockFile().parent_path(), folder_);
  EXPECT_EQ(SingleInstance::LockFileName("Global\\app", false), "Global%5Capp.lock");
  EXPECT_EQ(SingleInstance::LockFileName("app", true), "app." + std::to_string(::getuid()) + ".lock");
}

TEST_F(SingleInstanceTest, MissingFolderDoesNotClaimAnotherInstance) {
  SingleInstance mark("m", folder_ / "missing");
  // Not being able to make the lock file is a state of its own, so a caller does not take it for a
  // second running program.
  EXPECT_EQ(mark.state(), SingleInstance::State::Unavailable);
  EXPECT_FALSE(mark.anotherInstanceRuns());
}

TEST_F(SingleInstanceTest, PlantedLinkIsNotFollowed) {
  // The target does not exist, so a lock file opened through the link would create it; the last
  // check looks for that.
  const fs::path target = folder_ / "target";
  fs::create_symlink(target, folder_ / "m.lock");
  SingleInstance mark("m", folder_);
  EXPECT_FALSE(mark.acquired());
  EXPECT_FALSE(fs::exists(target));
}

TEST(SingleInstanceFolder, RuntimeFolderFirst) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SingleInstance::DefaultFolder(), runtime && *runtime ? fs::path(runtime) : fs::path("/tmp"));
}
