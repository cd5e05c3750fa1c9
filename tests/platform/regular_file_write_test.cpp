/*
 * Tests writing to a path only if it is a regular file, in three modes: append, replace and append
 * to an existing file. One table runs through files, links, pipes, devices and folders, checking
 * the result, the content afterwards and the message on standard error. Each write runs under a
 * helper that reports whether it ended without waiting on a pipe.
 */
#include "platform/regular_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/waits_on_pipe.h"
#include "folder_fixture.h"

namespace {

// A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RegularFileWriteTest : public FolderFixture {};

TEST_F(RegularFileWriteTest, WritesOnlyARegularFileAndNeverWaits) {
  std::ofstream(folder_ / "log") << "old\r\n";
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((folder_ / "read-pipe").c_str(), 0600), 0);
  // With a reader present, a write open of this pipe would succeed at once, so it must be refused
  // for its kind and not because the open failed. O_NONBLOCK lets this open return without a
  // writer.
  const int reader = ::open((folder_ / "read-pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory(folder_ / "folder");
  std::filesystem::create_symlink(folder_ / "log", folder_ / "link");
  // The rows build on each other and must keep their order: "log" goes from "old" to "old" plus
  // "new", is replaced by "new" and then grows to "newnew".
  const struct {
    const char* name;
    WriteMode mode;
    bool written;
    const char* text;     // the file afterwards
    const char* said;     // why it was refused, on standard error once per path
  } rows[] = {
      {"log", WriteMode::Append, true, "old\r\nnew", ""},
      {"link", WriteMode::Append, false, "old\r\nnew", "it is a symbolic link, not a regular file"},
      {"log", WriteMode::Replace, true, "new", ""},
      {"log", WriteMode::AppendExisting, true, "newnew", ""},
      {"made", WriteMode::Append, true, "new", ""},
      {"made-empty", WriteMode::Replace, true, "new", ""},
      {"not-made", WriteMode::AppendExisting, false, "", ""},
      {"no-folder/log", WriteMode::Append, false, "", ""},
      {"pipe", WriteMode::Append, false, "", "it is a named pipe, not a regular file"},
      {"pipe", WriteMode::Replace, false, "", ""},  // said already
      {"read-pipe", WriteMode::Append, false, "", "it is a named pipe, not a regular file"},
      {"/dev/null", WriteMode::Replace, false, "", "it is a character device, not a regular file"},
      {"folder", WriteMode::Append, false, "", "it is a folder, not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An absolute name replaces the folder when joined, so "/dev/null" stays the device itself.
    const std::filesystem::path path = folder_ / row.name;
    testing::internal::CaptureStderr();
    bool written = false;
    const bool ended = EndsWithoutWaitingOn(path, [&] { written = WriteToRegularFile(path, "new", row.mode); });
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "the open waited";
    EXPECT_EQ(written, row.written);
    // Pipes are left out here because opening one just to read its text could wait for a writer.
    if (std::filesystem::is_regular_file(path) || row.written) {
      EXPECT_EQ(FileText(path), row.text);
    }
    EXPECT_EQ(said, *row.said == '\0' ? std::string()
                                       : std::string(program_invocation_short_name) + ": " + path.string() +
                                             " was not written: " + row.said + "\n");
  }
  char byte = 0;
  // Zero means that no writer has the pipe open and -1 that there is nothing to read; only a
  // result of 1 would show that data came through.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the reader of the pipe";
  ::close(reader);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "not-made"));
}

}  // namespace
