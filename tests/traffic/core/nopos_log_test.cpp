#include "traffic/core/nopos_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class NoPositionLogTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempFolder("nopos-log"); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  NoPositionLog log;
};

TEST_F(NoPositionLogTest, StartMakesTheBstFileTheFolderAndAnEmptyLog) {
  const fs::path bst = dir / "20250307-090504.bst";
  ASSERT_TRUE(log.Start(bst));
  EXPECT_TRUE(log.open());
  EXPECT_EQ(log.file(), dir / "nopos" / "np-20250307-090504.bst");
  EXPECT_TRUE(fs::exists(bst));
  EXPECT_EQ(fs::file_size(log.file()), 0u);

  ASSERT_TRUE(log.Append({"one\r\n", "two\r\n"}));
  ASSERT_TRUE(log.Append({"three\r\n"}));
  EXPECT_EQ(Contents(log.file()), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(fs::file_size(bst), 0u) << "nothing writes into the .bst file";

  log.Stop();
  EXPECT_FALSE(log.open());
  EXPECT_FALSE(log.Append({"four\r\n"}));
  EXPECT_EQ(Contents(log.file()), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(NoPositionLogTest, ARepickedFileKeepsItsBstButEmptiesItsLog) {
  const fs::path bst = dir / "day.bst";
  Write(bst, "kept");
  fs::create_directories(dir / "nopos");
  Write(dir / "nopos" / "np-day.bst", "old lines\r\n");
  ASSERT_TRUE(log.Start(bst));
  EXPECT_EQ(Contents(bst), "kept");
  EXPECT_EQ(Contents(log.file()), "");
}

TEST_F(NoPositionLogTest, ARemovedLogStaysRemoved) {
  ASSERT_TRUE(log.Start(dir / "day.bst"));
  fs::remove(log.file());
  EXPECT_FALSE(log.Append({"lost\r\n"}));
  EXPECT_FALSE(fs::exists(log.file()));
  EXPECT_TRUE(log.open()) << "the log stays on";
}

TEST_F(NoPositionLogTest, StartFailsWhereNoFileCanBeMade) {
  EXPECT_FALSE(log.Start(dir / "missing-folder" / "day.bst"));
  EXPECT_FALSE(log.open());
}

TEST(BstFileNameTest, LocalDateAndTime) {
  EXPECT_EQ(BstFileNameAt(EncodeDateTime({2025, 3, 7, 9, 5, 4, 900})), "20250307-090504");
}

}  // namespace
