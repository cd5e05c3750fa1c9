// The header file the raw log switch creates.
#include "fixtures/temp_folder.h"
#include "traffic/core/raw_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Binary mode and stream buffer iterators keep every byte, including the CR LF that the header
// check compares.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RawLog, CreatesOrOverwritesTheHeaderFile) {
  const fs::path folder = MakeTempFolder("rawlog");
  ASSERT_FALSE(folder.empty());
  const TDateTime at = ToDateTime(UtcTimePoint(2024, 1, 15, 13, 20, 5));
  EXPECT_EQ(RawLogFileName(at), "raw-20240115-132005.log");

  // The temporary stream closes at the end of this statement, so the old text is on disk before
  // CreateRawLog opens the same name.
  std::ofstream(folder / "raw-20240115-132005.log") << "old contents that are longer";
  const fs::path file = CreateRawLog(folder, at);
  EXPECT_EQ(file, folder / "raw-20240115-132005.log");
  EXPECT_EQ(ReadAll(file), "Raw data log file - times are in UTC\r\n");

  // A missing folder is not created; the empty path is the sign of failure.
  EXPECT_TRUE(CreateRawLog(folder / "missing", at).empty());
  fs::remove_all(folder);
}

}  // namespace
