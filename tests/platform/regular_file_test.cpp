/*
 * Tests reading a whole file under a size limit, where only regular files are accepted and
 * refusals are reported. The fixture builds one entry of each kind in a temporary folder, and
 * ReadBounded keeps a read that hangs from blocking the run. Two small tables at the end check
 * splitting text into lines and putting sizes into words.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  RegularFileTest() : dir(MakeTempFolder("regular-file")) {
    std::ofstream(dir / "plain") << "line\n";
    std::ofstream(dir / "ten") << std::string(10, 'x');
    fs::create_symlink(dir / "plain", dir / "link-to-plain");
    // /dev/zero never ends, so it has to be refused for what it is; reading up to the limit would
    // only report it as too large.
    fs::create_symlink("/dev/zero", dir / "link-to-zero");
    fs::create_directories(dir / "folder");
    ::mkfifo((dir / "pipe").c_str(), 0600);
  }
  ~RegularFileTest() override { fs::remove_all(dir); }

  // Reads on another thread: a read that waits for a writer of the pipe
  // fails the test instead of holding it; a writer that opens and closes
  // the pipe then lets it end.
  RegularFileRead ReadBounded(const fs::path& path, std::size_t maxBytes) {
    // The lambda refers to the parameters, which stay valid because get() below waits for the
    // thread before this function returns.
    auto read = std::async(std::launch::async, [&] { return ReadRegularFile(path, maxBytes); });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << path << ": the read waits";
      // Opening a pipe for writing without blocking works only while a reader has it open, hence
      // the check on the result. Closing it again gives that reader the end of the file.
      const int writer = ::open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
    return read.get();
  }

  const fs::path dir;
};

TEST_F(RegularFileTest, ReadsRegularFilesOnlyAndSaysWhyItRefusesAFile) {
  using Status = RegularFileRead::Status;
  const struct {
    const char* name;
    std::size_t maxBytes;
    Status status;
    std::string dataOrProblem;
  } rows[] = {
      {"plain", 100, Status::Read, "line\n"},
      {"link-to-plain", 100, Status::Read, "line\n"},
      {"ten", 10, Status::Read, std::string(10, 'x')},
      {"ten", 9, Status::TooLarge, "it is larger than 9 bytes"},
      {"missing", 100, Status::Missing, ""},
      {"plain/below-a-file", 100, Status::Missing, ""},
      {"pipe", 100, Status::Refused, "it is a named pipe, not a regular file"},
      {"link-to-zero", 1u << 20, Status::Refused, "it is a character device, not a regular file"},
      {"folder", 100, Status::Refused, "it is a folder, not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " at most " + std::to_string(row.maxBytes));
    const RegularFileRead read = ReadBounded(dir / row.name, row.maxBytes);
    EXPECT_EQ(read.status, row.status);
    // The last column holds the data for a successful read and the reason otherwise. For a missing
    // file that reason is empty.
    EXPECT_EQ(row.status == Status::Read ? read.data : read.problem, row.dataOrProblem);
    if (row.status != Status::Read) {
      EXPECT_TRUE(read.data.empty());
    }
  }
}

TEST_F(RegularFileTest, SaysARefusedFileOnceAndAMissingOneNever) {
  testing::internal::CaptureStderr();
  // Two refusals of the same path must give one line on standard error, and the missing file must
  // add none.
  ReadBounded(dir / "pipe", 100);
  ReadBounded(dir / "pipe", 100);
  ReadBounded(dir / "missing", 100);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, std::string(program_invocation_short_name) + ": " + (dir / "pipe").string() +
                      " was not read: it is a named pipe, not a regular file\n");
}

TEST(LinesOf, EndsLinesAtLfAndDropsTheCrBeforeIt) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    Lines lines;
  } rows[] = {
      {"", {}},         {"\n", {""}},          {"a\r\nb", {"a", "b"}},
      {"a\n", {"a"}},   {"a\rb\n", {"a\rb"}}, {"a\n\r\nb\r", {"a", "", "b"}},
  };
  for (const auto& row : rows) EXPECT_EQ(LinesOf(row.text), row.lines) << row.text;
}

TEST(SizeInWords, NamesWholeMegabytesAndKilobytes) {
  const struct {
    std::size_t bytes;
    // A size that is no whole number of kilobytes is given in bytes, as with 1536, which is one
    // and a half.
    const char* words;
  } rows[] = {{1u << 20, "1 MB"}, {16u << 20, "16 MB"}, {64u << 10, "64 KB"}, {1536, "1536 bytes"}, {100, "100 bytes"}};
  for (const auto& row : rows) EXPECT_EQ(SizeInWords(row.bytes), row.words) << row.bytes;
}

}  // namespace
