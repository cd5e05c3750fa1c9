/*
 * Puts plain files, links, a named pipe and a folder side by side, then reads each by name through
 * ReadRegularFileCapped with a cap of 10 bytes. One table pairs a name and a link rule with the
 * outcome and the data expected, and a refused read must leave the data empty.
 */
#include "platform/capped_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "folder_fixture.h"

namespace {

class CappedReadTest : public FolderFixture {};

TEST_F(CappedReadTest, OnlyARegularFileWithinTheCapIsRead) {
  std::ofstream(folder_ / "small.txt") << "12345";
  // One byte past the cap: 11 characters give TooLarge, and none of them may show up in the data.
  std::ofstream(folder_ / "large.txt") << std::string(11, 'x');
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder_ / "folder");
  std::filesystem::create_symlink(folder_ / "small.txt", folder_ / "link.txt");
  std::ofstream(folder_ / "named-twice.txt") << "12345";
  // Both names now lead to one file with a link count of 2, so RefuseAny turns it down under
  // either name while Refuse still reads it.
  std::filesystem::create_hard_link(folder_ / "named-twice.txt", folder_ / "hard-link.txt");
  const struct {
    const char* name;
    LastLink link;
    CappedRead result;
    const char* data;
  } rows[] = {
      {"small.txt", LastLink::Refuse, CappedRead::Read, "12345"},
      {"large.txt", LastLink::Refuse, CappedRead::TooLarge, ""},
      {"pipe", LastLink::Refuse, CappedRead::NotRegular, ""},  // no writer: no wait
      {"folder", LastLink::Refuse, CappedRead::NotRegular, ""},
      {"none.txt", LastLink::Refuse, CappedRead::Missing, ""},
      {"link.txt", LastLink::Refuse, CappedRead::NotRegular, ""},
      {"link.txt", LastLink::Follow, CappedRead::Read, "12345"},
      {"link.txt", LastLink::RefuseAny, CappedRead::NotRegular, ""},
      {"small.txt", LastLink::RefuseAny, CappedRead::Read, "12345"},
      {"hard-link.txt", LastLink::RefuseAny, CappedRead::NotRegular, ""},
      {"named-twice.txt", LastLink::RefuseAny, CappedRead::NotRegular, ""},
      {"hard-link.txt", LastLink::Refuse, CappedRead::Read, "12345"},
  };
  for (const auto& row : rows) {
    std::string data;
    EXPECT_EQ(ReadRegularFileCapped(folder_ / row.name, 10, row.link, data), row.result) << row.name;
    EXPECT_EQ(data, row.data) << row.name;
  }
}

}  // namespace
